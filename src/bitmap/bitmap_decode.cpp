// Decoding Palm bitmaps.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/palm_palette.h"
#include "bitmap/pixel_surface.h"  // kBlack
#include "util/error.h"

namespace quillmate {

namespace {

// Walks the pixel rows, `bits` bits per pixel, and hands every pixel's value to `draw`
// with its position. Pixels of the row padding lie past the width and are skipped.
template <typename Draw>
void WalkPixelRows(std::span<const std::uint8_t> bytes, int width, int height, int row_bytes,
                   int bits, Draw draw) {
  const int pixels_per_byte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  std::size_t offset = kPalmBitmapHeaderSize;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    for (int k = 0; k < row_bytes; ++k) {
      const unsigned byte = bytes[offset++];
      for (int p = 0; p < pixels_per_byte && x + p < width; ++p) {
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

struct Shape {
  int width;
  int height;
  int row_bytes;
  std::int16_t depth;
};

Shape CheckedShape(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPalmBitmapHeaderSize) {
    Raise(err::kSubscript, "Palm bitmap too short: " + std::to_string(bytes.size()) +
                               " bytes, less than its 16-byte header");
  }
  const Shape shape{ReadBigEndianInt16(bytes, kPalmWidthOffset),
                    ReadBigEndianInt16(bytes, kPalmHeightOffset),
                    ReadBigEndianInt16(bytes, kPalmRowBytesOffset), bytes[kPalmPixelSizeOffset]};
  const int width = shape.width;
  const int height = shape.height;
  // Every size is checked before a picture is allocated or a pixel row is read.
  if (width < 0 || height < 0) {
    Raise(err::kInvalidCall, "Palm bitmap has an invalid size of " + SizeText(width, height));
  }
  if (shape.row_bytes < 0) {
    Raise(err::kInvalidCall,
          "Palm bitmap has an invalid row length of " + std::to_string(shape.row_bytes) + " bytes");
  }
  if (static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
    Raise(err::kInvalidCall, "Palm bitmap of " + SizeText(width, height) +
                                 " is larger than the 16 million pixels allowed");
  }
  // Only the rows a decoder walks must be present: other pixel sizes (16 among them) draw
  // nothing and read no rows.
  if (HasRowDecoder(shape.depth)) {
    const std::int64_t needed =
        static_cast<std::int64_t>(kPalmBitmapHeaderSize) + std::int64_t{height} * shape.row_bytes;
    if (needed > static_cast<std::int64_t>(bytes.size())) {
      Raise(err::kSubscript, "Palm bitmap truncated: " + SizeText(width, height) + " with " +
                                 std::to_string(shape.row_bytes) + " bytes per row need " +
                                 std::to_string(needed) + " bytes, but only " +
                                 std::to_string(bytes.size()) + " are there");
    }
  }
  return shape;
}

}  // namespace

void CheckPalmBitmap(std::span<const std::uint8_t> bytes) {
  CheckedShape(bytes);
}

DecodedBitmap DecodePalmBitmap(std::span<const std::uint8_t> bytes) {
  const Shape shape = CheckedShape(bytes);
  const auto width = static_cast<std::size_t>(shape.width);
  // White, as the background every decoder draws on.
  std::vector<std::uint8_t> rgb(width * static_cast<std::size_t>(shape.height) * 3, 0xFF);
  const auto set = [&rgb, width](int x, int y, Rgb color) {
    std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3];
    p[0] = color.red;
    p[1] = color.green;
    p[2] = color.blue;
  };
  const auto black_unless_zero = [&set](int x, int y, unsigned value) {
    if (value != 0) set(x, y, kBlack);
  };
  switch (shape.depth) {
    case 1:
    case 2:
    case 4:
      WalkPixelRows(bytes, shape.width, shape.height, shape.row_bytes, shape.depth,
                    black_unless_zero);
      break;
    case 8:
      WalkPixelRows(bytes, shape.width, shape.height, shape.row_bytes, 8,
                    [&set](int x, int y, unsigned value) {
                      set(x, y, PaletteRGB(static_cast<std::uint8_t>(value)));
                    });
      break;
    default:
      break;
  }
  return {std::make_shared<const Picture>(shape.width, shape.height, std::move(rgb)), shape.depth};
}

PicturePtr frmBitmap::gpMakeBitmap(std::span<const std::uint8_t> bytes) {
  DecodedBitmap decoded = DecodePalmBitmap(bytes);
  Depth = decoded.depth;
  return decoded.picture;
}

}  // namespace quillmate
