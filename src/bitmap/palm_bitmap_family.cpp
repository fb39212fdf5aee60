// Reading the headers of a Palm bitmap family and choosing the bitmap to draw.
#include "bitmap/palm_bitmap_family.h"

#include <cstdint>
#include <string>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_layout.h"
#include "util/error.h"
#include "util/picture.h"

namespace quillmate {

namespace {

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool KnownPixelSize(int size) {
  return size == 1 || size == 2 || size == 4 || size == 8 || size == 16;
}

[[noreturn]] void Truncated(std::size_t needed, std::size_t size, const std::string& what) {
  Raise(err::kSubscript, "Palm bitmap truncated: " + what + " need " + std::to_string(needed) +
                             " bytes, but only " + std::to_string(size) + " are there");
}

// Why a header that reads whole still cannot be drawn; empty when it can.
std::string UndecodableReason(const PalmBitmapHeader& h, std::uint8_t pixel_format) {
  if (!KnownPixelSize(h.pixel_size)) {
    return "its pixel size of " + std::to_string(h.pixel_size) + " bits is none Palm OS defines";
  }
  if (h.compressed && h.compression != kPalmScanLineCompression &&
      h.compression != kPalmRleCompression && h.compression != kPalmPackBitsCompression) {
    return "its compression type " + std::to_string(h.compression) + " is none Palm OS defines";
  }
  // Version 3 names its pixel format: indexed below 16 bits, 5-6-5 big-endian at 16.
  const std::uint8_t expected = h.pixel_size == 16 ? kPalm565Format : kPalmIndexedFormat;
  if (h.version == 3 && pixel_format != expected) {
    return "its pixel format " + std::to_string(pixel_format) + " at " +
           std::to_string(h.pixel_size) + " bits per pixel is not drawn";
  }
  return {};
}

// The header of the bitmap at `start`, its colour table, direct colour information and the
// start of its data checked against `end`.
PalmBitmapHeader ReadHeader(std::span<const std::uint8_t> bytes, std::size_t start) {
  const std::size_t left = bytes.size() - start;
  if (left < kPalmBitmapHeaderSize) {
    Raise(err::kSubscript, "Palm bitmap too short: " + std::to_string(left) +
                               " bytes, less than its 16-byte header");
  }
  const auto at = bytes.subspan(start);
  PalmBitmapHeader h;
  h.start = start;
  h.end = bytes.size();
  h.width = ReadBigEndianInt16(at, kPalmWidthOffset);
  h.height = ReadBigEndianInt16(at, kPalmHeightOffset);
  h.row_bytes = ReadBigEndianInt16(at, kPalmRowBytesOffset);
  const std::uint16_t flags = ReadBigEndianU16(at, kPalmFlagsOffset);
  const int stored_size = at[kPalmPixelSizeOffset];
  h.pixel_size = stored_size == 0 ? 1 : stored_size;
  h.version = at[kPalmVersionOffset];
  h.density = kPalmLowDensity;
  h.compressed = (flags & kPalmCompressedFlag) != 0;
  h.has_transparency = (flags & kPalmHasTransparencyFlag) != 0;
  const bool direct_color = (flags & kPalmDirectColorFlag) != 0;
  if (h.version > 3) {
    h.undecodable = "its version " + std::to_string(h.version) + " is none Palm OS defines";
    return h;
  }
  // Every size is checked before a picture is allocated or a pixel row is read.
  if (h.width < 0 || h.height < 0) {
    Raise(err::kInvalidCall, "Palm bitmap has an invalid size of " + SizeText(h.width, h.height));
  }
  if (h.row_bytes < 0) {
    Raise(err::kInvalidCall,
          "Palm bitmap has an invalid row length of " + std::to_string(h.row_bytes) + " bytes");
  }
  if (static_cast<std::int64_t>(h.width) * h.height > kMaxPicturePixels) {
    Raise(err::kInvalidCall, "Palm bitmap of " + SizeText(h.width, h.height) +
                                 " is larger than the 16 million pixels allowed");
  }

  std::size_t header_size = kPalmBitmapHeaderSize;
  std::size_t next = 0;
  std::uint8_t pixel_format = kPalmIndexedFormat;
  if (h.version == 3) {
    if (left < kPalmV3HeaderSize) Truncated(kPalmV3HeaderSize, left, "a version 3 header would");
    header_size = at[kPalmV3HeaderSizeOffset];
    if (header_size < kPalmV3HeaderSize || header_size > left) {
      Raise(err::kInvalidCall,
            "Palm bitmap has an invalid header size of " + std::to_string(header_size) + " bytes");
    }
    pixel_format = at[kPalmV3PixelFormatOffset];
    h.compression = at[kPalmV3CompressionTypeOffset];
    h.density = ReadBigEndianU16(at, kPalmV3DensityOffset);
    h.transparent = ReadBigEndianU32(at, kPalmV3TransparentValueOffset);
    next = ReadBigEndianU32(at, kPalmV3NextBitmapOffset);
  } else {
    h.compression = at[kPalmCompressionTypeOffset];
    h.transparent = at[kPalmTransparentIndexOffset];
    next = std::size_t{ReadBigEndianU16(at, kPalmNextDepthOffset)} * 4;
  }
  // A compressed bitmap that names no compression is stored as it is.
  if (h.compressed && h.compression == kPalmNoCompression) h.compressed = false;
  if (next != 0) {
    if (next < kPalmBitmapHeaderSize || next >= left) {
      Raise(err::kInvalidCall, "Palm bitmap's next bitmap at byte " + std::to_string(next) +
                                   " lies outside its " + std::to_string(left) + " bytes");
    }
    h.end = start + next;
  }
  const std::size_t size = h.end - start;

  std::size_t offset = header_size;
  if ((flags & kPalmHasColorTableFlag) != 0) {
    if (offset + 2 > size) Truncated(offset + 2, size, "its colour table's count would");
    h.color_count = ReadBigEndianU16(at, offset);
    if (h.color_count > 256) {
      Raise(err::kInvalidCall, "Palm bitmap's colour table has " + std::to_string(h.color_count) +
                                   " entries, more than 256");
    }
    h.color_table = start + offset;
    offset += 2 + 4 * h.color_count;
    if (offset > size) Truncated(offset, size, "its colour table's entries");
  }
  if (h.version < 3 && direct_color && h.pixel_size == 16) {
    offset += kPalmDirectInfoSize;
    if (offset > size) Truncated(offset, size, "its direct colour information would");
    const auto info = at.subspan(offset - kPalmDirectInfoSize);
    if (info[0] != 5 || info[1] != 6 || info[2] != 5) {
      h.undecodable = "its direct colours of " + std::to_string(info[0]) + ", " +
                      std::to_string(info[1]) + " and " + std::to_string(info[2]) +
                      " bits are not 5-6-5";
    }
    const auto red = info[kPalmDirectTransparentRedOffset];
    const auto green = info[kPalmDirectTransparentRedOffset + 1];
    const auto blue = info[kPalmDirectTransparentRedOffset + 2];
    h.transparent = static_cast<std::uint32_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
  }
  // Compressed data begins with its size, which the rows themselves bound.
  if (h.compressed) offset += h.version == 3 ? 4 : 2;
  if (offset > size) Truncated(offset, size, "its header");
  h.data = start + offset;
  if (h.undecodable.empty()) h.undecodable = UndecodableReason(h, pixel_format);
  return h;
}

// Where the bitmap after `h` begins; 0 at the end of the family.
std::size_t NextBitmap(std::span<const std::uint8_t> bytes, const PalmBitmapHeader& h) {
  if (h.end < bytes.size()) return h.end;
  return 0;
}

bool Richer(const PalmBitmapHeader& a, const PalmBitmapHeader& b) {
  return a.pixel_size != b.pixel_size ? a.pixel_size > b.pixel_size : a.density > b.density;
}

}  // namespace

PalmBitmapHeader ChoosePalmBitmap(std::span<const std::uint8_t> bytes) {
  PalmBitmapHeader chosen;
  std::string first_reason;
  bool found = false;
  // Every step moves forward by a header at least, so the walk ends.
  for (std::size_t start = 0;;) {
    const std::size_t left = bytes.size() - start;
    if (start > 0 && left >= kPalmBitmapHeaderSize &&
        bytes[start + kPalmPixelSizeOffset] == kPalmFamilyEndPixelSize &&
        bytes[start + kPalmVersionOffset] < 3) {
      // The marker between the low-density bitmaps and the high-density ones: a bare
      // header, after which the family goes on.
      start += kPalmBitmapHeaderSize;
      if (start >= bytes.size()) break;
      continue;
    }
    PalmBitmapHeader h = ReadHeader(bytes, start);
    if (!h.undecodable.empty()) {
      if (first_reason.empty()) first_reason = h.undecodable;
    } else if (!found || Richer(h, chosen)) {
      chosen = h;
      found = true;
    }
    if (h.version > 3) break;  // its layout is unknown, and with it the next bitmap
    start = NextBitmap(bytes, h);
    if (start == 0) break;
  }
  if (!found) throw UndecodableBitmap(first_reason);
  return chosen;
}

}  // namespace quillmate
