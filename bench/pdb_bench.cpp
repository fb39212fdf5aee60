// The database reader and writer on the largest legal database (32767 records of 12 fields
// of every non-picture type) and on a database of 8-bit pictures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>
#endif

#include "bench_inputs.h"
#include "bitmap/palm_palette.h"
#include "pdb/qm_database.h"

namespace quillmate {
namespace {

const std::vector<std::uint8_t>& LargeImage() {
  static const std::vector<std::uint8_t> image = [] {
    return bench::MakeLargeDatabase(32767)->SaveDatabaseByteStream();
  }();
  return image;
}

const std::vector<std::uint8_t>& PictureImage() {
  static const std::vector<std::uint8_t> image = [] {
    return bench::MakePictureDatabase(100, 180)->SaveDatabaseByteStream();
  }();
  return image;
}

void BM_ReadLargeDatabase(benchmark::State& state) {
  const auto& image = LargeImage();
  for (auto _ : state) {
    qmDatabase db;
    db.ReadDatabaseBytes(image, "large.pdb");
    benchmark::DoNotOptimize(db.Records.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
  state.counters["records"] = 32767;
}
BENCHMARK(BM_ReadLargeDatabase)->Unit(benchmark::kMillisecond);

#if defined(__GLIBC__) && defined(__linux__)
// What reading the large database costs in memory: the heap the database holds once read
// (what the window keeps of a list), the allocator's bytes in use with it less before it;
// and the peak resident set while reading, over the resident set before it, freed memory
// given back to the system first.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A "Vm...:" figure of /proc/self/status in KiB, or 0.
double StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  }
  return 0;
}

void BM_ReadLargeDatabaseMemory(benchmark::State& state) {
  const auto& image = LargeImage();
  std::size_t held = 0;
  double peak_kib = 0;
  for (auto _ : state) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const double resident_kib = StatusKiB("VmRSS");
    const std::size_t before = HeapInUse();
    qmDatabase db;
    db.ReadDatabaseBytes(image, "large.pdb");
    held = HeapInUse() - before;
    peak_kib = StatusKiB("VmHWM") - resident_kib;
    benchmark::DoNotOptimize(db.Records.Count());
  }
  state.counters["heap_MiB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = peak_kib / 1024.0;
}
BENCHMARK(BM_ReadLargeDatabaseMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

void BM_WriteLargeDatabase(benchmark::State& state) {
  auto db = bench::MakeLargeDatabase(32767);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> image = db->SaveDatabaseByteStream();
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLargeDatabase)->Unit(benchmark::kMillisecond);

// Reading back what the export wrote: text fields decoded, dates as dates.
void BM_WriteLargeDatabaseFromRead(benchmark::State& state) {
  qmDatabase db;
  db.ReadDatabaseBytes(LargeImage(), "large.pdb");
  for (auto _ : state) {
    const std::vector<std::uint8_t> image = db.SaveDatabaseByteStream();
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeImage().size()));
}
BENCHMARK(BM_WriteLargeDatabaseFromRead)->Unit(benchmark::kMillisecond);

void BM_ReadPictureDatabase(benchmark::State& state) {
  const auto& image = PictureImage();
  for (auto _ : state) {
    qmDatabase db;
    db.ReadDatabaseBytes(image, "pictures.pdb");
    benchmark::DoNotOptimize(db.Records.Count());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReadPictureDatabase)->Unit(benchmark::kMillisecond);

void BM_WritePictureDatabase(benchmark::State& state) {
  auto db = bench::MakePictureDatabase(100, 180);
  for (auto _ : state) {
    const std::vector<std::uint8_t> image = db->SaveDatabaseByteStream();
    benchmark::DoNotOptimize(image.data());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_WritePictureDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmate
