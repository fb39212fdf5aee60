// Decoding Palm bitmaps on the worker's surface.
#include <cstdint>
#include <span>
#include <string>

#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

namespace quillmate {

namespace {

// Walks the pixel rows, `bits` bits per pixel, and hands every pixel's value to `draw`
// with its position. Pixels of the row padding lie past the surface's width and are
// ignored by the surface.
template <typename Draw>
void WalkPixelRows(std::span<const std::uint8_t> bytes, int height, int row_bytes, int bits,
                   Draw draw) {
  const int pixels_per_byte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  std::size_t offset = kPalmBitmapHeaderSize;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    for (int k = 0; k < row_bytes; ++k) {
      const unsigned byte = bytes[offset++];
      for (int p = 0; p < pixels_per_byte; ++p) {
        const int shift = 8 - bits * (p + 1);
        draw(x + p, y, (byte >> shift) & mask);
      }
      x += pixels_per_byte;
    }
  }
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool HasRowDecoder(int depth) {
  return depth == 1 || depth == 2 || depth == 4 || depth == 8;
}

}  // namespace

void frmBitmap::DrawDepth1(std::span<const std::uint8_t> Bytes, int Height, int /*Width*/,
                           int RowBytes) {
  WalkPixelRows(Bytes, Height, RowBytes, 1, [this](int x, int y, unsigned value) {
    if (value != 0) Picture1.PSet(x, y, kBlack);
  });
}

void frmBitmap::DrawDepth2(std::span<const std::uint8_t> Bytes, int Height, int /*Width*/,
                           int RowBytes) {
  WalkPixelRows(Bytes, Height, RowBytes, 2, [this](int x, int y, unsigned value) {
    if (value != 0) Picture1.PSet(x, y, kBlack);
  });
}

void frmBitmap::DrawDepth4(std::span<const std::uint8_t> Bytes, int Height, int /*Width*/,
                           int RowBytes) {
  WalkPixelRows(Bytes, Height, RowBytes, 4, [this](int x, int y, unsigned value) {
    if (value != 0) Picture1.PSet(x, y, kBlack);
  });
}

void frmBitmap::DrawDepth8(std::span<const std::uint8_t> Bytes, int Height, int /*Width*/,
                           int RowBytes) {
  WalkPixelRows(Bytes, Height, RowBytes, 8, [this](int x, int y, unsigned value) {
    Picture1.PSet(x, y, PaletteRGB(static_cast<std::uint8_t>(value)));
  });
}

PicturePtr frmBitmap::gpMakeBitmap(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPalmBitmapHeaderSize) {
    Raise(err::kSubscript, "Palm bitmap too short: " + std::to_string(bytes.size()) +
                               " bytes, less than its 16-byte header");
  }
  const int width = ReadBigEndianInt16(bytes, kPalmWidthOffset);
  const int height = ReadBigEndianInt16(bytes, kPalmHeightOffset);
  const int row_bytes = ReadBigEndianInt16(bytes, kPalmRowBytesOffset);
  Depth = bytes[kPalmPixelSizeOffset];

  // Every size is checked before the surface is allocated or a pixel row is read.
  if (width < 0 || height < 0) {
    Raise(err::kInvalidCall, "Palm bitmap has an invalid size of " + SizeText(width, height));
  }
  if (row_bytes < 0) {
    Raise(err::kInvalidCall,
          "Palm bitmap has an invalid row length of " + std::to_string(row_bytes) + " bytes");
  }
  if (static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
    Raise(err::kInvalidCall, "Palm bitmap of " + SizeText(width, height) +
                                 " is larger than the 16 million pixels allowed");
  }
  // Only the rows a decoder walks must be present: other pixel sizes (16 among them) draw
  // nothing and read no rows.
  if (HasRowDecoder(Depth)) {
    const std::int64_t needed =
        static_cast<std::int64_t>(kPalmBitmapHeaderSize) + std::int64_t{height} * row_bytes;
    if (needed > static_cast<std::int64_t>(bytes.size())) {
      Raise(err::kSubscript, "Palm bitmap truncated: " + SizeText(width, height) + " with " +
                                 std::to_string(row_bytes) + " bytes per row need " +
                                 std::to_string(needed) + " bytes, but only " +
                                 std::to_string(bytes.size()) + " are there");
    }
  }

  Picture1.SetBackColor(kWhite);
  Picture1.SetSize(width, height);
  switch (Depth) {
    case 1:
      DrawDepth1(bytes, height, width, row_bytes);
      break;
    case 2:
      DrawDepth2(bytes, height, width, row_bytes);
      break;
    case 4:
      DrawDepth4(bytes, height, width, row_bytes);
      break;
    case 8:
      DrawDepth8(bytes, height, width, row_bytes);
      break;
    default:
      break;
  }
  return Picture1.Image();
}

}  // namespace quillmate
