// Big-endian number helpers for the Palm file formats.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillmate {

std::int16_t SwapInt16(std::int16_t value);
std::int32_t SwapInt32(std::int32_t value);
// Elements 0 and 1 (0..3) of `bytes` as a big-endian signed number; the caller guarantees
// the length.
std::int16_t BytesToInt16(std::span<const std::uint8_t> bytes);
std::int32_t BytesToInt32(std::span<const std::uint8_t> bytes);
std::uint32_t BytesToUInt32(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4);
// The four big-endian bytes of x; error 6 (overflow) when x is outside 0..4294967295.
void UInt32ToBytes(double x, std::span<std::uint8_t, 4> destination);
// Elements start .. start+count-1 of the source (0-based start); error 9 when they are not
// all inside it.
std::vector<std::uint8_t> CopyBytes(std::span<const std::uint8_t> source, std::size_t start,
                                    std::size_t count);

// The big-endian number at `offset` of the bytes; the caller has checked the length.
inline std::uint16_t ReadBigEndianU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

inline std::int16_t ReadBigEndianInt16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int16_t>(ReadBigEndianU16(bytes, offset));
}

inline std::uint32_t ReadBigEndianU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return BytesToUInt32(bytes[offset], bytes[offset + 1], bytes[offset + 2], bytes[offset + 3]);
}

// The same for bytes held as text (picture files read whole).
inline std::span<const std::uint8_t> ByteSpan(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The low `width` bytes of `value`, big-endian, at `offset` of the bytes; the caller has
// checked the length.
inline void WriteBigEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value,
                           std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes[offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

inline void WriteBigEndianInt16(std::span<std::uint8_t> bytes, std::size_t offset,
                                std::int16_t value) {
  WriteBigEndian(bytes, offset, static_cast<std::uint16_t>(value), 2);
}

// The low `width` bytes of `value`, big-endian, at the end of `out`.
inline void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value,
                            std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace quillmate
