// Palm bitmap decoding and encoding of an 8-bit 180 x 180 picture, palette matching (the
// straight scan against NearestPaletteColours), and 24-bit BMP saving and loading.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "bench_inputs.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"

namespace quillmate {
namespace {

constexpr int kSide = 180;

// Made on the first call and shared by the benchmarks here, so they all work on the same pixels.
const PicturePtr& Photo() {
  static const PicturePtr pic = bench::MakePhotoPicture(kSide, kSide, 7);
  return pic;
}

std::vector<std::uint8_t> PalmBitmap8() {
  std::vector<std::uint8_t> bytes;
  frmBitmap().gpGetBytes(bytes, Variant(Photo()), 8);
  return bytes;
}

void BM_DecodePalm8(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = PalmBitmap8();
  // The encoded bytes are made before the loop, so encoding is not timed. Each iteration
  // constructs its own frmBitmap, and that is part of the time.
  for (auto _ : state) benchmark::DoNotOptimize(frmBitmap().gpMakeBitmap(bytes));
  // Items are pixels: 180 x 180 = 32400 an iteration, which lets the rates of the picture
  // benchmarks be compared directly.
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_DecodePalm8);

void BM_EncodePalm8(benchmark::State& state) {
  const Variant pic(Photo());
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(frmBitmap().gpGetBytes(bytes, pic, 8));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_EncodePalm8);

// The same rows made with the straight 256-entry scan per pixel: the yardstick.
void BM_EncodePalm8StraightScan(benchmark::State& state) {
  const Picture& pic = *Photo();
  // 16 bytes in front that the loop leaves alone, then one byte a pixel with rows packed end to
  // end: 32416 bytes in all.
  std::vector<std::uint8_t> bytes(16 + static_cast<std::size_t>(kSide) * kSide);
  for (auto _ : state) {
    // Starts over on each pass; carried on, the second pass would write beyond the vector.
    std::size_t index = 16;
    for (int y = 0; y < pic.Height(); ++y) {
      for (int x = 0; x < pic.Width(); ++x) {
        const Rgb c = pic.At(x, y);
        bytes[index++] = ScanNearestPaletteIndex(c.red, c.green, c.blue);
      }
    }
    // Handing out the pointer makes the stored indexes count as used, so the compiler cannot drop
    // the scan.
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_EncodePalm8StraightScan);

// Still counted in pixels, not output bytes, so the rate compares with the 8-bit one.
void BM_EncodePalm1(benchmark::State& state) {
  const Variant pic(Photo());
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(frmBitmap().gpGetBytes(bytes, pic, 1));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_EncodePalm1);

// Colours spread over the whole cube, each asked once per pass: no help from repeats.
std::vector<Rgb> ScatteredColours() {
  std::vector<Rgb> colours;
  std::uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1664525U + 1013904223U;
    // The low byte is left out because the low bits of such a generator repeat after short
    // periods. The first step gives x = 0x05391C44, so the first colour is red 28, green 57, blue
    // 5.
    colours.push_back({static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x >> 16),
                       static_cast<std::uint8_t>(x >> 24)});
  }
  return colours;
}

void BM_PaletteStraightScan(benchmark::State& state) {
  // The same 4096 colours as in BM_PaletteNearest; the two times compare only while both use one
  // list.
  const std::vector<Rgb> colours = ScatteredColours();
  for (auto _ : state) {
    for (const Rgb& c : colours) {
      benchmark::DoNotOptimize(ScanNearestPaletteIndex(c.red, c.green, c.blue));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}
BENCHMARK(BM_PaletteStraightScan);

void BM_PaletteNearest(benchmark::State& state) {
  const std::vector<Rgb> colours = ScatteredColours();
  // One object serves all passes, so whatever it keeps from earlier lookups is there for later
  // ones. Constructing it is not timed.
  NearestPaletteColours nearest;
  for (auto _ : state) {
    for (const Rgb& c : colours) {
      benchmark::DoNotOptimize(nearest.Find(c.red, c.green, c.blue));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(colours.size()));
}
BENCHMARK(BM_PaletteNearest);

void BM_SaveBmp(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp24(*Photo()));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SaveBmp);

void BM_LoadBmp(benchmark::State& state) {
  // Encoded once in memory ahead of the loop, so only decoding is measured and no disk is
  // involved.
  const std::string file = EncodeBmp24(*Photo());
  for (auto _ : state) benchmark::DoNotOptimize(DecodePictureFile(file, "photo.bmp"));
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LoadBmp);

}  // namespace
}  // namespace quillmate

namespace quillmate {
namespace {

// One picture with the colour matching starting cold, as in an export of a single picture.
void BM_EncodePalm8Cold(benchmark::State& state) {
  const Variant pic(Photo());
  std::vector<std::uint8_t> bytes;
  // An optional lets each iteration destroy the old worker and construct the next in place, both
  // while the clock is stopped. BM_EncodePalm8 differs in timing the construction too.
  std::optional<frmBitmap> worker;
  for (auto _ : state) {
    state.PauseTiming();
    worker.emplace();  // a new worker starts its colour matching afresh
    state.ResumeTiming();
    benchmark::DoNotOptimize(worker->gpGetBytes(bytes, pic, 8));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_EncodePalm8Cold);

}  // namespace
}  // namespace quillmate
