/*
 * Checks the encoder behind gpGetBytes and gpGetSize: a picture wrapped in a Variant and a target
 * depth go in, and a 16-byte big-endian header with rows of pixels comes out. Depth 8 gives one
 * palette index per pixel; the other depths used here give one bit per pixel. gpGetBytes both
 * fills its first argument and returns the bytes, and gpGetSize must report the same length. Round
 * trips through gpMakeBitmap tie the output to the decoder, and refused input must leave the
 * caller's buffer as it was.
 */
#include "bitmap/bitmap_encode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"
#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate {
namespace {

using testing::PictureFrom;
using testing::PictureFromRows;
using testing::RowsOf;
using Bytes = std::vector<std::uint8_t>;

class BitmapEncodeTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

struct EncodeCase {
  const char* name;
  std::vector<std::string> rows;
  std::int16_t target_depth;
  Bytes expected;
};

TEST_F(BitmapEncodeTest, EncodesPicturesByteForByte) {
  // An odd total gets one zero byte at the end: 5 x 1 at depth 8 is 16 + 5 = 21 bytes, padded to
  // 22. Rows are filled to whole bytes only, so 10 black pixels become 0xFF 0xC0. At depth 8 the
  // colour (1, 1, 1) takes 0xE6, the index of black, yet at depth 1 it sets no bit.
  const EncodeCase cases[] = {
      {"8-bit 3 x 2", {".#R", "BS1"}, 8, {0x00, 0x03, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00,
                                          0x08, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0xE6, 0x7D, 0x5F, 0xE1, 0xE6}},
      {"8-bit 5 x 1 gets a final zero byte", {"..#.."}, 8, {0x00, 0x05, 0x00, 0x01, 0x00, 0x05,
                                                            0x00, 0x00, 0x08, 0x01, 0x00, 0x00,
                                                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                            0xE6, 0x00, 0x00, 0x00}},
      {"1-bit 10 x 1 black",
       {"##########"},
       1,
       {0x00, 0x0A, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xFF, 0xC0}},
      {"1-bit: only pure black sets a bit",
       {"1#gR"},
       1,
       {0x00, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x40, 0x00}},
      {"1-bit rows with padding", {"#.#.#.#.#", ".#.#.#.#."}, 1, {0x00, 0x09, 0x00, 0x02, 0x00,
                                                                  0x02, 0x00, 0x00, 0x01, 0x01,
                                                                  0x00, 0x00, 0x00, 0x00, 0x00,
                                                                  0x00, 0xAA, 0x80, 0x55, 0x00}},
      {"target depth 4 makes a 1-bit bitmap",
       {"#."},
       4,
       {0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x80, 0x00}},
      {"target depth 16 makes a 1-bit bitmap", {"#", "#", "."}, 16, {0x00, 0x01, 0x00, 0x03, 0x00,
                                                                     0x01, 0x00, 0x00, 0x01, 0x01,
                                                                     0x00, 0x00, 0x00, 0x00, 0x00,
                                                                     0x00, 0x80, 0x80, 0x00, 0x00}},
      {"empty picture, header only",
       {},
       8,
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00}},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    frmBitmap worker;
    const Variant pic(PictureFromRows(c.rows));
    Bytes out = {1, 2, 3};  // replaced
    const Bytes returned = worker.gpGetBytes(out, pic, c.target_depth);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(returned, c.expected);
    EXPECT_EQ(worker.gpGetSize(pic, c.target_depth), static_cast<std::int32_t>(c.expected.size()));
  }
}

TEST_F(BitmapEncodeTest, SizeEqualsTheLengthOfTheBytesForEveryDepthAndShape) {
  frmBitmap worker;
  for (std::int16_t depth : {1, 2, 4, 8, 16}) {
    // Widths on both sides of a multiple of 8 catch rounding errors in the row length, and 0
    // checks that a picture without pixels is still a 16-byte header.
    for (int width : {0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 161}) {
      for (int height : {0, 1, 2, 3, 7, 10, 99}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " at depth " +
                     std::to_string(depth));
        const Variant pic(PictureFrom(width, height, [](int x, int y) {
          return (x + y) % 3 == 0 ? Rgb{0, 0, 0} : Rgb{255, 0, 0};
        }));
        Bytes bytes;
        worker.gpGetBytes(bytes, pic, depth);
        ASSERT_EQ(worker.gpGetSize(pic, depth), static_cast<std::int32_t>(bytes.size()));
        // At depth 1, width 9 takes (9 + 7) / 8 = 2 bytes per row, so height 3 gives 16 + 6 = 22
        // bytes without padding. At depth 8, 9 x 3 gives 16 + 27 = 43, padded to 44.
        const int row_bytes = depth == 8 ? width : (width + 7) / 8;
        const std::size_t unpadded = 16 + static_cast<std::size_t>(height) * row_bytes;
        EXPECT_EQ(bytes.size(), unpadded + unpadded % 2);
        EXPECT_EQ(bytes.size() % 2, 0u);
        EXPECT_EQ((bytes[4] << 8) | bytes[5], row_bytes);
        EXPECT_EQ(bytes[8], depth == 8 ? 8 : 1);
      }
    }
  }
}

TEST_F(BitmapEncodeTest, DecodingOurEncodingGivesThePictureBack) {
  // Holds only colours that survive the palette unchanged; '1' is absent because it would come
  // back as '#'.
  const PicturePtr colours = PictureFromRows({".#RGB", "SgoBR", "#..#G"});
  const PicturePtr mixed = PictureFromRows({"1#gR.#.##", "#.S..####"});
  frmBitmap worker;
  Bytes bytes;

  worker.gpGetBytes(bytes, Variant(colours), 8);
  EXPECT_EQ(RowsOf(*worker.gpMakeBitmap(bytes)), RowsOf(*colours));
  EXPECT_EQ(worker.Depth, 8);

  // 1 bit per pixel keeps pure black and turns every other colour white.
  worker.gpGetBytes(bytes, Variant(mixed), 1);
  EXPECT_EQ(RowsOf(*worker.gpMakeBitmap(bytes)),
            (std::vector<std::string>{".#...#.##", "#....####"}));
  EXPECT_EQ(worker.Depth, 1);
}

// Depth belongs to decoding: it stays 4 from gpMakeBitmap although the picture is then encoded at
// 8 and sized at 1.
TEST_F(BitmapEncodeTest, EncodingLeavesDepthAlone) {
  frmBitmap worker;
  worker.gpMakeBitmap(testing::PalmBitmap(2, 1, 1, 4, {0xF0}));
  Bytes bytes;
  const Variant pic(PictureFromRows({"#R"}));
  worker.gpGetBytes(bytes, pic, 8);
  worker.gpGetSize(pic, 1);
  EXPECT_EQ(worker.Depth, 4);
}

TEST_F(BitmapEncodeTest, BitmapsLongerThan32767BytesOverflow) {
  enum Outcome { kFits, kTooLong, kTooWide };
  struct Case {
    int width, height;
    std::int16_t depth;
    Outcome outcome;
  };
  // The limit of 32767 holds for the length before the padding byte. 1 x 32751 at depth 8 is 16 +
  // 32751 = 32767 and fits, though padding makes it 32768; 1 x 32752 is 32768 before padding and
  // overflows. 32768 x 1 at depth 1 needs just 16 + 4096 = 4112 bytes, but its width is beyond the
  // signed 16-bit range.
  const Case cases[] = {
      {200, 200, 8, kTooLong}, {181, 181, 8, kTooLong}, {1, 32751, 8, kFits},
      {1, 32752, 8, kTooLong}, {32751, 1, 8, kFits},    {32752, 1, 8, kTooLong},
      {8, 32751, 1, kFits},    {16, 16375, 1, kFits},   {16, 16376, 1, kTooLong},
      {32767, 1, 1, kFits},    {32768, 1, 1, kTooWide}, {1, 32768, 1, kTooLong},
  };
  frmBitmap worker;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at depth " +
                 std::to_string(c.depth));
    const Variant pic(PictureFrom(c.width, c.height, [](int, int) { return Rgb{0, 0, 0}; }));
    Bytes bytes = {7};
    if (c.outcome == kFits) {
      EXPECT_NO_THROW(worker.gpGetBytes(bytes, pic, c.depth));
      EXPECT_EQ(static_cast<std::int32_t>(bytes.size()), worker.gpGetSize(pic, c.depth));
      EXPECT_LE(bytes.size(), 32768u);
    } else {
      try {
        worker.gpGetBytes(bytes, pic, c.depth);
        ADD_FAILURE() << "no overflow";
      } catch (const QmError& e) {
        EXPECT_EQ(e.Number(), err::kOverflow);
        EXPECT_NE(e.Description().find("32767"), std::string::npos) << e.Description();
      }
      EXPECT_EQ(bytes, Bytes{7});  // untouched
      // The size is still reported, so that the writer can refuse it.
      if (c.outcome == kTooLong) {
        // Not asked of kTooWide, whose 4112 bytes are under the limit.
        EXPECT_GT(worker.gpGetSize(pic, c.depth), 32767);
      }
    }
  }
}

// Text is refused even when it looks like a file name, and NoPicture() is refused too, unlike a
// picture of 0 x 0 pixels, which encodes as a bare header.
TEST_F(BitmapEncodeTest, AValueThatIsNoPictureIsATypeMismatch) {
  const Variant values[] = {Variant(), Variant("a picture.bmp"), Variant(5), Variant(true),
                            Variant::NoPicture()};
  frmBitmap worker;
  for (const Variant& value : values) {
    Bytes bytes = {9};
    try {
      worker.gpGetBytes(bytes, value, 8);
      ADD_FAILURE() << "gpGetBytes encoded " << value.ToText(RegionalSettings{});
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), err::kTypeMismatch);
    }
    EXPECT_EQ(bytes, Bytes{9});
    try {
      worker.gpGetSize(value, 1);
      ADD_FAILURE() << "gpGetSize sized " << value.ToText(RegionalSettings{});
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), err::kTypeMismatch);
    }
  }
}

TEST(CeilDivTest, RoundsUpForNonNegativeNumbers) {
  struct Case {
    std::int32_t a, b, expected;
  };
  // 32767 / 8 is 4095.875 and must give 4096, while 32760 is exactly 4095 * 8 and must not gain
  // one.
  const Case cases[] = {{0, 8, 0},  {1, 8, 1},  {7, 8, 1}, {8, 8, 1},        {9, 8, 2},
                        {16, 8, 2}, {17, 8, 3}, {5, 1, 5}, {32767, 8, 4096}, {32760, 8, 4095}};
  for (const Case& c : cases) {
    EXPECT_EQ(CeilDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
  }
}

// The row writers start at index, move it past what they wrote and leave the bytes around it
// alone: two rows of two pixels take index from 2 to 6, and the 0xAA bytes on both sides survive.
TEST(EncodeRowsTest, RowsAreWrittenFromTheRunningIndex) {
  const PicturePtr pic = PictureFromRows({"R#", ".B"});
  Bytes bytes(7, 0xAA);
  std::size_t index = 2;
  NearestPaletteColours nearest;
  EncodeRows8(bytes, index, *pic, nearest);
  EXPECT_EQ(index, 6u);
  EXPECT_EQ(bytes, (Bytes{0xAA, 0xAA, 0x7D, 0xE6, 0x00, 0x5F, 0xAA}));

  // Each row starts a new byte, highest bit first: #.# is 101 and gives 0xA0, ..# is 001 and gives
  // 0x20. The unused low bits must be 0 although the buffer held 0xAA.
  Bytes bits(5, 0xAA);
  index = 1;
  EncodeRows1(bits, index, *PictureFromRows({"#.#", "..#"}), 1);
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(bits, (Bytes{0xAA, 0xA0, 0x20, 0xAA, 0xAA}));
}

}  // namespace
}  // namespace quillmate
