// Encoding pictures as Palm bitmaps: 8 bits per pixel through the palette for target depth
// 8, otherwise 1 bit per pixel, black or not.
#include "bitmap/bitmap_encode.h"

#include <limits>
#include <string>

#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"
#include "util/limits.h"

namespace quillmate {

namespace {

// Lets a row be read past the picture's edge when its width is not a multiple of 8. Only the upper
// bounds are tested, so x and y must not be negative.
Rgb PixelOrWhite(const Picture& pic, int x, int y) {
  if (x >= pic.Width() || y >= pic.Height()) return kWhite;
  return pic.At(x, y);
}

// Two cases are refused: a value of another type, and a picture value whose pointer is null.
// Callers can therefore dereference the result without a test of their own.
PicturePtr PictureToEncode(const Variant& value) {
  if (!value.IsPictureValue()) {
    Raise(err::kTypeMismatch, "Type mismatch: only a picture can be encoded as a Palm bitmap");
  }
  PicturePtr pic = value.ToPicture();
  if (!pic) {
    Raise(err::kTypeMismatch, "Type mismatch: there is no picture to encode as a Palm bitmap");
  }
  return pic;
}

struct BitmapShape {
  int pixel_size;  // 8 or 1
  std::int32_t row_bytes;
  std::int64_t unpadded;  // 16 + height * row bytes
  // An odd total gains one byte: 5 x 3 pixels at 8 bits make 16 + 15 = 31 bytes, so the length is
  // 32.
  std::int64_t Length() const { return unpadded + (unpadded % 2); }
};

// The one place sizes are worked out, so the announced length and the bytes written agree. A
// picture of 10 x 3 pixels has 10-byte rows at depth 8, 46 bytes in all; at any other depth it has
// 2-byte rows, 22 in all. The product is taken in 64 bits so that a large picture cannot overflow
// it before the limits are tested.
BitmapShape ShapeOf(const Picture& pic, std::int16_t target_depth) {
  const int pixel_size = target_depth == 8 ? 8 : 1;
  const std::int32_t row_bytes = CeilDiv(pic.Width(), pixel_size == 8 ? 1 : 8);
  return {pixel_size, row_bytes,
          static_cast<std::int64_t>(kPalmBitmapHeaderSize) +
              static_cast<std::int64_t>(pic.Height()) * row_bytes};
}

}  // namespace

// CeilDiv(10, 8) is 1 + 1 = 2, while CeilDiv(16, 8) stays 2. b must not be 0.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) {
  return a / b + (a % b > 0 ? 1 : 0);
}

void EncodeRows8(std::vector<std::uint8_t>& bytes, std::size_t& index, const Picture& pic,
                 NearestPaletteColours& nearest) {
  // The pixels lie row by row, left to right: the order the rows are written in.
  // Neighbouring pixels are often of one colour, whose palette index is then known already.
  const std::vector<std::uint8_t>& rgb = pic.Pixels();
  // The pointer holds for the whole loop because nothing in it resizes `bytes`.
  std::uint8_t* out = bytes.data() + index;
  std::uint32_t last_colour = 0xFFFFFFFF;  // no colour: they have 24 bits
  std::uint8_t last_index = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Packs red, green and blue into one number, so 0x12, 0x34, 0x56 become 0x123456 and one
    // comparison tells whether the colour changed.
    const std::uint32_t colour = static_cast<std::uint32_t>(rgb[i]) << 16 |
                                 static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2];
    if (colour != last_colour) {
      last_colour = colour;
      last_index = nearest.Find(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
    *out++ = last_index;
  }
  index += rgb.size() / 3;
}

void EncodeRows1(std::vector<std::uint8_t>& bytes, std::size_t& index, const Picture& pic,
                 int row_bytes) {
  for (int y = 0; y < pic.Height(); ++y) {
    for (int k = 0; k < row_bytes; ++k) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        // In a row 10 pixels wide, the second byte covers x = 8 to 15: a black pixel at x = 9 sets
        // 0x80 >> 1 = 0x40, and the bits for 10 to 15 stay 0.
        if (PixelOrWhite(pic, 8 * k + bit, y) == kBlack)
          byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      bytes[index++] = byte;
    }
  }
}

std::int64_t PalmBitmapLength(const Picture& pic, std::int16_t target_depth) {
  return ShapeOf(pic, target_depth).Length();
}

void AppendPalmBitmap(std::vector<std::uint8_t>& out, const Picture& pic, std::int16_t target_depth,
                      NearestPaletteColours& nearest) {
  const BitmapShape shape = ShapeOf(pic, target_depth);
  // The header and the field size are 16-bit numbers.
  if (pic.Width() > kMaxPalmCount || pic.Height() > kMaxPalmCount ||
      shape.unpadded > kMaxPalmCount) {
    // Raised before `out` grows, so a refused picture leaves it as it was.
    Raise(err::kOverflow, "Overflow: a picture of " + std::to_string(pic.Width()) + " x " +
                              std::to_string(pic.Height()) + " pixels makes a " +
                              std::to_string(shape.pixel_size) + "-bit Palm bitmap of " +
                              std::to_string(shape.unpadded) +
                              " bytes, more than the 32767 a field can hold");
  }

  const std::size_t start = out.size();
  // The zero fill matters: header fields not set below, such as the flags and the next-bitmap
  // offset, must read 0, meaning uncompressed, no colour table and no further bitmap. The padding
  // byte is also left at 0.
  out.resize(start + static_cast<std::size_t>(shape.Length()), 0);
  std::size_t index = start + kPalmBitmapHeaderSize;
  if (shape.pixel_size == 8) {
    EncodeRows8(out, index, pic, nearest);
  } else {
    EncodeRows1(out, index, pic, shape.row_bytes);
  }

  // Taken only after the resize, which may move the storage. Offsets count from `start`, since
  // `out` may already hold other data.
  const std::span<std::uint8_t> header(out.data() + start, kPalmBitmapHeaderSize);
  WriteBigEndianInt16(header, kPalmWidthOffset, static_cast<std::int16_t>(pic.Width()));
  WriteBigEndianInt16(header, kPalmHeightOffset, static_cast<std::int16_t>(pic.Height()));
  WriteBigEndianInt16(header, kPalmRowBytesOffset, static_cast<std::int16_t>(shape.row_bytes));
  header[kPalmPixelSizeOffset] = static_cast<std::uint8_t>(shape.pixel_size);
  header[kPalmVersionOffset] = 1;
}

// Only the 32-bit return type limits the result here. A 200 x 200 picture at depth 8 gives 40016,
// although gpGetBytes refuses it with an overflow error.
std::int32_t frmBitmap::gpGetSize(const Variant& pic, std::int16_t TargetDepth) {
  const std::int64_t length = PalmBitmapLength(*PictureToEncode(pic), TargetDepth);
  if (length > std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);
  return static_cast<std::int32_t>(length);
}

std::vector<std::uint8_t> frmBitmap::gpGetBytes(std::vector<std::uint8_t>& Bytes,
                                                const Variant& pic, std::int16_t TargetDepth) {
  const PicturePtr picture = PictureToEncode(pic);
  // Built apart from `Bytes`, which keeps its old content if encoding raises an error and is
  // otherwise replaced, not appended to.
  std::vector<std::uint8_t> made;
  AppendPalmBitmap(made, *picture, TargetDepth, nearest_colours_);
  Bytes = std::move(made);
  return Bytes;
}

bool HoldsOnlyBlackAndWhite(const Picture& pic) {
  const std::vector<std::uint8_t>& rgb = pic.Pixels();
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const std::uint8_t level = rgb[i];
    // The first channel must be 0 or 255 and the other two equal to it: 255, 255, 0 fails, and so
    // does grey 128, 128, 128. A picture without pixels passes.
    if ((level != 0 && level != 255) || rgb[i + 1] != level || rgb[i + 2] != level) return false;
  }
  return true;
}

}  // namespace quillmate
