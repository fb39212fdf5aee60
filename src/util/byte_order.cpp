/*
 * Converts numbers to and from big-endian bytes, swaps byte order and copies byte ranges. The span
 * readers check the length first and then use helpers that do not check. A short span, a bad range
 * or a number that does not fit leaves as a QmError, before any output is produced.
 */
#include "util/byte_order.h"

#include <cmath>
#include <string>

#include "util/error.h"

namespace quillmate {
namespace {

void RequireLength(std::span<const std::uint8_t> bytes, std::size_t needed) {
  if (bytes.size() < needed) {
    Raise(err::kSubscript, "Subscript out of range: " + std::to_string(needed) + " bytes needed, " +
                               std::to_string(bytes.size()) + " present");
  }
}

}  // namespace

std::int16_t SwapInt16(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  // The shifts work on a wider int, so the cast to 16 bits drops what moved past the top: 0x1234
  // gives 0x123412, cut to 0x3412.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((bits >> 8) | (bits << 8)));
}

std::int32_t SwapInt32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // The unsigned copy makes the right shifts bring in zeros instead of the sign; 0x11223344
  // becomes 0x44332211.
  return static_cast<std::int32_t>((bits >> 24) | ((bits >> 8) & 0x0000FF00u) |
                                   ((bits << 8) & 0x00FF0000u) | (bits << 24));
}

std::int16_t BytesToInt16(std::span<const std::uint8_t> bytes) {
  RequireLength(bytes, 2);
  return ReadBigEndianInt16(bytes, 0);
}

std::int32_t BytesToInt32(std::span<const std::uint8_t> bytes) {
  RequireLength(bytes, 4);
  return static_cast<std::int32_t>(BytesToUInt32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

std::uint32_t BytesToUInt32(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) {
  // Each byte is widened to unsigned before its shift, since a plain int would take a first byte
  // of 0x80 or more into its sign bit.
  return (static_cast<std::uint32_t>(b1) << 24) | (static_cast<std::uint32_t>(b2) << 16) |
         (static_cast<std::uint32_t>(b3) << 8) | b4;
}

void UInt32ToBytes(double x, std::span<std::uint8_t, 4> destination) {
  // A fraction rounds half to even, as a whole-number store does; anything outside the
  // 32-bit unsigned range (NaN included) is refused before a byte is written.
  const double whole = std::nearbyint(x);
  // The test is negated because every comparison with NaN is false. It looks at the rounded value:
  // 4294967295.5 becomes 4294967296 and is refused, while -0.5 becomes zero and passes.
  if (!(whole >= 0.0 && whole <= 4294967295.0)) Raise(err::kOverflow);
  const auto value = static_cast<std::uint32_t>(whole);
  destination[0] = static_cast<std::uint8_t>(value >> 24);
  destination[1] = static_cast<std::uint8_t>(value >> 16);
  destination[2] = static_cast<std::uint8_t>(value >> 8);
  destination[3] = static_cast<std::uint8_t>(value);
}

std::vector<std::uint8_t> CopyBytes(std::span<const std::uint8_t> source, std::size_t start,
                                    std::size_t count) {
  // Subtracting avoids start + count, which could wrap round, and testing start first keeps the
  // subtraction from going below zero. A count of 0 at the very end is allowed and gives an empty
  // vector.
  if (start > source.size() || count > source.size() - start) {
    Raise(err::kSubscript, "Subscript out of range: bytes " + std::to_string(start) + " to " +
                               std::to_string(start) + "+" + std::to_string(count) + " of " +
                               std::to_string(source.size()));
  }
  return std::vector<std::uint8_t>(source.begin() + static_cast<std::ptrdiff_t>(start),
                                   source.begin() + static_cast<std::ptrdiff_t>(start + count));
}

}  // namespace quillmate
