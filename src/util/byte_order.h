// Big-endian number helpers for the Palm file formats.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

}  // namespace quillmate
