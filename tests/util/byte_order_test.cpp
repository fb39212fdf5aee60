/*
 * Checks byte swaps, conversions between big-endian bytes and integers, and a bounded byte copy
 * against exact values, mostly at the edges of the signed and unsigned ranges. Numbers are read
 * from whole spans, from four separate bytes and at an offset, and the write tests read their
 * output back or compare it byte by byte. Failing input has to raise QmError, with a subscript
 * number for a bad range and an overflow number for a double that does not fit 32 bits.
 */
#include "util/byte_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "util/error.h"

namespace quillmate {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteOrder, SwapsAreTheirOwnInverse) {
  EXPECT_EQ(SwapInt16(0x1234), 0x3412);
  // The cast makes the expected value -256, the 16-bit reading of 0xFF00; the bare literal is the
  // int 65280.
  EXPECT_EQ(SwapInt16(static_cast<std::int16_t>(0x00FF)), static_cast<std::int16_t>(0xFF00));
  EXPECT_EQ(SwapInt32(0x12345678), 0x78563412);
  EXPECT_EQ(SwapInt32(static_cast<std::int32_t>(0xFF000080)),
            static_cast<std::int32_t>(0x800000FF));
  for (std::int32_t v :
       {0, 1, -1, -2, 32767, -32768, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(SwapInt32(SwapInt32(v)), v);
    // Narrowing keeps the low 16 bits, so 0x7FFFFFFF becomes -1 and the 32-bit minimum becomes 0.
    const auto v16 = static_cast<std::int16_t>(v);
    EXPECT_EQ(SwapInt16(SwapInt16(v16)), v16);
  }
}

TEST(ByteOrder, ReadsBigEndianNumbers) {
  struct Case16 {
    Bytes bytes;
    std::int16_t value;
  };
  // Bytes after the first two are ignored: 0x01 0x00 gives 256 despite the trailing 0x99.
  for (const Case16& c :
       {Case16{{0x00, 0x01}, 1}, Case16{{0xFF, 0xFF}, -1}, Case16{{0x80, 0x00}, -32768},
        Case16{{0x7F, 0xFF}, 32767}, Case16{{0x01, 0x00, 0x99}, 256}}) {
    EXPECT_EQ(BytesToInt16(c.bytes), c.value);
  }
  struct Case32 {
    Bytes bytes;
    std::int32_t value;
  };
  for (const Case32& c :
       {Case32{{0x00, 0x00, 0x01, 0x00}, 256}, Case32{{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        Case32{{0x80, 0x00, 0x00, 0x00}, std::numeric_limits<int32_t>::min()},
        Case32{{0x12, 0x34, 0x56, 0x78}, 0x12345678}}) {
    EXPECT_EQ(BytesToInt32(c.bytes), c.value);
  }
  EXPECT_EQ(BytesToUInt32(0xB6, 0x75, 0x79, 0x00), 3061152000u);  // 2001-01-01 as an alarm
  EXPECT_EQ(BytesToUInt32(0xFF, 0xFF, 0xFF, 0xFF), 4294967295u);
  EXPECT_EQ(BytesToUInt32(0, 0, 0, 7), 7u);
}

TEST(ByteOrder, ShortInputIsASubscriptErrorNotAnOverread) {
  const Bytes one = {0x01};
  const Bytes three = {1, 2, 3};
  try {
    BytesToInt16(one);
    FAIL() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), err::kSubscript);
  }
  EXPECT_THROW(BytesToInt32(three), QmError);
}

TEST(ByteOrder, UInt32ToBytesWritesBigEndian) {
  struct Case {
    double value;
    std::array<std::uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},
      {3061152000.0, {0xB6, 0x75, 0x79, 0x00}},
      {4294967295.0, {0xFF, 0xFF, 0xFF, 0xFF}},
      {16777216.0, {1, 0, 0, 0}},
      {65535.0, {0, 0, 0xFF, 0xFF}},
      {2.5, {0, 0, 0, 2}},  // half to even
      {3.5, {0, 0, 0, 4}},
      {255.5, {0, 0, 1, 0}},  // the carry reaches the next byte instead of overflowing
  };
  for (const Case& c : cases) {
    // Filled with 9s so that a byte left unwritten shows up, even where zero is expected.
    std::array<std::uint8_t, 4> out = {9, 9, 9, 9};
    UInt32ToBytes(c.value, out);
    EXPECT_EQ(out, c.bytes) << c.value;
  }
}

TEST(ByteOrder, UInt32ToBytesRefusesOutOfRangeWithoutWriting) {
  // The range applies to the rounded number: -0.6 rounds to -1 and 4294967295.6 to 4294967296,
  // each one step outside. NaN compares false with everything, so tests for too small and too
  // large alone would let it pass.
  for (double bad : {-1.0, -0.6, 4294967296.0, 4294967295.6, 1e20, std::nan(""),
                     std::numeric_limits<double>::infinity()}) {
    std::array<std::uint8_t, 4> out = {9, 9, 9, 9};
    try {
      UInt32ToBytes(bad, out);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), err::kOverflow);
      EXPECT_EQ(e.Description(), "Overflow");
    }
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{9, 9, 9, 9})) << bad;
  }
}

TEST(ByteOrder, CopyBytesTakesARangeAndRefusesOneOutside) {
  const Bytes source = {10, 11, 12, 13, 14};
  EXPECT_EQ(CopyBytes(source, 1, 3), (Bytes{11, 12, 13}));
  EXPECT_EQ(CopyBytes(source, 0, 5), source);
  // A start equal to the size is allowed when nothing is copied; one past it, as in {6, 0} below,
  // is refused.
  EXPECT_EQ(CopyBytes(source, 5, 0), Bytes{});
  // The SIZE_MAX pairs wrap when added: 1 + SIZE_MAX is 0 and SIZE_MAX + 2 is 1, so a check of
  // start + count against the size would accept them.
  for (auto [start, count] :
       {std::pair<std::size_t, std::size_t>{3, 3}, {6, 0}, {1, SIZE_MAX}, {SIZE_MAX, 2}}) {
    try {
      CopyBytes(source, start, count);
      ADD_FAILURE() << "no error for " << start << "," << count;
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), err::kSubscript);
    }
  }
}

// The reads at an offset serve the Palm bitmap header and the picture-file checks; they
// read the same numbers as the whole-span reads, wherever the number sits.
TEST(ByteOrder, ReadsAndWritesAtAnOffset) {
  const Bytes bytes = {0xAA, 0x80, 0x01, 0xFE, 0xFF, 0x7F};
  EXPECT_EQ(ReadBigEndianU16(bytes, 1), 0x8001u);
  // The same two bytes read as signed: 0x8001 is 32769, less 65536 gives -32767.
  EXPECT_EQ(ReadBigEndianInt16(bytes, 1), -32767);
  EXPECT_EQ(ReadBigEndianInt16(bytes, 3), -257);
  EXPECT_EQ(ReadBigEndianU32(bytes, 2), 0x01FEFF7Fu);
  EXPECT_EQ(ReadBigEndianU32(ByteSpan(std::string("\x12\x34\x56\x78\x9A", 5)), 1), 0x3456789Au);

  Bytes out(5, 0x11);
  for (std::int16_t v :
       {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}, std::int16_t{258}}) {
    WriteBigEndianInt16(out, 2, v);
    EXPECT_EQ(ReadBigEndianInt16(out, 2), v);
    EXPECT_EQ(BytesToInt16(std::span<const std::uint8_t>(out).subspan(2)), v);
    EXPECT_EQ(out[1], 0x11);  // its neighbours untouched
    EXPECT_EQ(out[4], 0x11);
  }
  WriteBigEndianInt16(out, 0, 0x1234);
  EXPECT_EQ(out[0], 0x12);
  EXPECT_EQ(out[1], 0x34);
}

}  // namespace
}  // namespace quillmate
