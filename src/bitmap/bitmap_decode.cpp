// Decoding Palm bitmaps: the chosen bitmap of a family, its rows unpacked, its pixels
// coloured.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_family.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/palm_bitmap_rows.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

namespace quillmate {

namespace {

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// The colour of every pixel value of a bitmap of 1 to 8 bits per pixel: its own colour
// table, else the system palette at 8 bits and the grey levels, white to black, below.
// The transparent index shows white.
std::array<Rgb, 256> IndexedColours(std::span<const std::uint8_t> bytes,
                                    const PalmBitmapHeader& bitmap) {
  std::array<Rgb, 256> colours{};
  if (bitmap.color_table != 0) {
    // Entries name their own indices; a value without one draws black.
    PaletteTables tables;
    ReadPaletteEntries(bytes.subspan(bitmap.color_table, 2 + 4 * bitmap.color_count), tables);
    colours = tables.rgb;
  } else if (bitmap.pixel_size == 8) {
    for (int i = 0; i < 256; ++i) colours[i] = PaletteRGB(static_cast<std::uint8_t>(i));
  } else {
    const int levels = (1 << bitmap.pixel_size) - 1;
    for (int i = 0; i <= levels; ++i) {
      const auto grey = static_cast<std::uint8_t>(255 - i * 255 / levels);
      colours[i] = {grey, grey, grey};
    }
  }
  if (bitmap.has_transparency && bitmap.transparent < colours.size()) {
    colours[bitmap.transparent] = kWhite;
  }
  return colours;
}

// Each 5- and 6-bit component scaled to 0..255.
struct DirectScales {
  std::array<std::uint8_t, 32> five{};
  std::array<std::uint8_t, 64> six{};
  constexpr DirectScales() {
    for (int i = 0; i < 32; ++i) five[i] = static_cast<std::uint8_t>(i * 255 / 31);
    for (int i = 0; i < 64; ++i) six[i] = static_cast<std::uint8_t>(i * 255 / 63);
  }
};
constexpr DirectScales kDirectScales;

void PutPixel(std::uint8_t* p, Rgb colour) {
  p[0] = colour.red;
  p[1] = colour.green;
  p[2] = colour.blue;
}

// One row of 16-bit big-endian 5-6-5 pixels into `out`.
void DrawDirectRow(std::span<const std::uint8_t> row, int width, const PalmBitmapHeader& bitmap,
                   std::uint8_t* out) {
  const bool transparent = bitmap.has_transparency;
  for (int x = 0; x < width; ++x, out += 3) {
    const unsigned value = row[2 * x] << 8 | row[2 * x + 1];
    if (transparent && value == bitmap.transparent) {
      PutPixel(out, kWhite);
    } else {
      PutPixel(out, {kDirectScales.five[value >> 11], kDirectScales.six[(value >> 5) & 0x3F],
                     kDirectScales.five[value & 0x1F]});
    }
  }
}

// One row of 1-, 2-, 4- or 8-bit pixels, packed highest bits first, into `out`.
void DrawIndexedRow(std::span<const std::uint8_t> row, int width, int bits,
                    const std::array<Rgb, 256>& colours, std::uint8_t* out) {
  if (bits == 8) {
    for (int x = 0; x < width; ++x, out += 3) PutPixel(out, colours[row[x]]);
    return;
  }
  const int per_byte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (int x = 0; x < width; ++x, out += 3) {
    const int shift = 8 - bits * (x % per_byte + 1);
    PutPixel(out, colours[(row[x / per_byte] >> shift) & mask]);
  }
}

// The pixels of a row that its stored bytes hold; those past them stay white.
int DrawnWidth(const PalmBitmapHeader& bitmap) {
  const std::int64_t held = std::int64_t{bitmap.row_bytes} * 8 / bitmap.pixel_size;
  return held < bitmap.width ? static_cast<int>(held) : bitmap.width;
}

}  // namespace

UndecodableBitmap::UndecodableBitmap(const std::string& why)
    : QmError(err::kInvalidCall, "Palm bitmap cannot be decoded: " + why), why_(why) {}

void CheckPalmBitmap(std::span<const std::uint8_t> bytes) {
  const PalmBitmapHeader bitmap = ChoosePalmBitmap(bytes);
  PalmBitmapRows rows(bytes, bitmap);
  for (int y = 0; y < bitmap.height; ++y) rows.Next();
}

DecodedBitmap DecodePalmBitmap(std::span<const std::uint8_t> bytes) {
  const PalmBitmapHeader bitmap = ChoosePalmBitmap(bytes);
  PalmBitmapRows rows(bytes, bitmap);
  const auto width = static_cast<std::size_t>(bitmap.width);
  // White, for the pixels past a row's stored bytes.
  std::vector<std::uint8_t> rgb(width * static_cast<std::size_t>(bitmap.height) * 3, 0xFF);
  const int drawn = DrawnWidth(bitmap);
  const bool direct = bitmap.pixel_size == 16;
  const std::array<Rgb, 256> colours =
      direct ? std::array<Rgb, 256>{} : IndexedColours(bytes, bitmap);
  for (int y = 0; y < bitmap.height; ++y) {
    const std::span<const std::uint8_t> row = rows.Next();
    std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    if (direct) {
      DrawDirectRow(row, drawn, bitmap, out);
    } else {
      DrawIndexedRow(row, drawn, bitmap.pixel_size, colours, out);
    }
  }
  return {std::make_shared<const Picture>(bitmap.width, bitmap.height, std::move(rgb)),
          static_cast<std::int16_t>(bitmap.pixel_size)};
}

PicturePtr frmBitmap::gpMakeBitmap(std::span<const std::uint8_t> bytes) {
  DecodedBitmap decoded = DecodePalmBitmap(bytes);
  Depth = decoded.depth;
  return decoded.picture;
}

}  // namespace quillmate
