// The fixed parts of the Palm bitmap layout that the worker reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "util/byte_order.h"

namespace quillmate {

// Header of versions 0 to 2: width, height, row bytes (big-endian 16-bit, util/byte_order.h),
// flags, pixel size, version, next-depth offset (in 4-byte words), transparent index,
// compression type, reserved. Pixel rows follow, after a colour table and (16-bit version 2)
// the direct colour information when the flags say so.
inline constexpr std::size_t kPalmBitmapHeaderSize = 16;
inline constexpr std::size_t kPalmWidthOffset = 0;
inline constexpr std::size_t kPalmHeightOffset = 2;
inline constexpr std::size_t kPalmRowBytesOffset = 4;
inline constexpr std::size_t kPalmFlagsOffset = 6;
inline constexpr std::size_t kPalmPixelSizeOffset = 8;
inline constexpr std::size_t kPalmVersionOffset = 9;
inline constexpr std::size_t kPalmNextDepthOffset = 10;
inline constexpr std::size_t kPalmTransparentIndexOffset = 12;
inline constexpr std::size_t kPalmCompressionTypeOffset = 13;

// Version 3 goes on differently after the version: header size, pixel format, unused,
// compression type, density (16-bit), transparent value and next-bitmap offset in bytes
// (32-bit).
inline constexpr std::size_t kPalmV3HeaderSize = 24;
inline constexpr std::size_t kPalmV3HeaderSizeOffset = 10;
inline constexpr std::size_t kPalmV3PixelFormatOffset = 11;
inline constexpr std::size_t kPalmV3CompressionTypeOffset = 13;
inline constexpr std::size_t kPalmV3DensityOffset = 14;
inline constexpr std::size_t kPalmV3TransparentValueOffset = 16;
inline constexpr std::size_t kPalmV3NextBitmapOffset = 20;

// Flags.
inline constexpr std::uint16_t kPalmCompressedFlag = 0x8000;
inline constexpr std::uint16_t kPalmHasColorTableFlag = 0x4000;
inline constexpr std::uint16_t kPalmHasTransparencyFlag = 0x2000;
inline constexpr std::uint16_t kPalmDirectColorFlag = 0x0400;

// Compression types.
inline constexpr std::uint8_t kPalmScanLineCompression = 0;
inline constexpr std::uint8_t kPalmRleCompression = 1;
inline constexpr std::uint8_t kPalmPackBitsCompression = 2;
inline constexpr std::uint8_t kPalmNoCompression = 0xFF;

// Version 3 pixel formats.
inline constexpr std::uint8_t kPalmIndexedFormat = 0;
inline constexpr std::uint8_t kPalm565Format = 1;

// The 8 bytes of direct colour information of a 16-bit version 2 bitmap: red, green and blue
// bits, reserved, then the transparent colour as index, red, green, blue.
inline constexpr std::size_t kPalmDirectInfoSize = 8;
inline constexpr std::size_t kPalmDirectTransparentRedOffset = 5;

// A version 1 header of this pixel size ends the low-density bitmaps of a family; the
// high-density (version 3) ones follow it.
inline constexpr std::uint8_t kPalmFamilyEndPixelSize = 0xFF;

// The density of a bitmap at 160 x 160 screen resolution (version 3 density field).
inline constexpr int kPalmLowDensity = 72;

}  // namespace quillmate
