// The fixed parts of the Palm bitmap layout that the worker reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "util/byte_order.h"

namespace quillmate {

// Header: width, height, row bytes (big-endian 16-bit, util/byte_order.h), flags, pixel size,
// version, next-depth offset, transparent index, compression type, reserved. Pixel rows follow.
inline constexpr std::size_t kPalmBitmapHeaderSize = 16;
inline constexpr std::size_t kPalmWidthOffset = 0;
inline constexpr std::size_t kPalmHeightOffset = 2;
inline constexpr std::size_t kPalmRowBytesOffset = 4;
inline constexpr std::size_t kPalmPixelSizeOffset = 8;
inline constexpr std::size_t kPalmVersionOffset = 9;

}  // namespace quillmate
