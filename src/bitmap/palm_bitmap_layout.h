// The fixed parts of the Palm bitmap layout that the worker reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmate {

// Header: width, height, row bytes (big-endian 16-bit), flags, pixel size, version,
// next-depth offset, transparent index, compression type, reserved. Pixel rows follow.
inline constexpr std::size_t kPalmBitmapHeaderSize = 16;
inline constexpr std::size_t kPalmWidthOffset = 0;
inline constexpr std::size_t kPalmHeightOffset = 2;
inline constexpr std::size_t kPalmRowBytesOffset = 4;
inline constexpr std::size_t kPalmPixelSizeOffset = 8;
inline constexpr std::size_t kPalmVersionOffset = 9;
// The largest bitmap a field can hold.
inline constexpr std::int64_t kPalmBitmapMaxBytes = 32767;

// The big-endian signed 16-bit number at `offset`; the caller has checked the length.
inline std::int16_t ReadBigEndianInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

inline void WriteBigEndianInt16(std::span<std::uint8_t> bytes, std::size_t offset,
                                std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits >> 8);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits & 0xFF);
}

}  // namespace quillmate
