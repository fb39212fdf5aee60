/*
 * Checks the Palm bitmap decoder through two entry points: gpMakeBitmap on a worker, which also
 * records the pixel size in Depth, and the free function DecodePalmBitmap, which returns the depth
 * with the picture. Inputs are mostly built by PalmBitmap as a 16-byte header plus pixel bytes,
 * and most results are compared as rows of letters through RowsOf. Well-formed bitmaps must give
 * exact pictures, while damaged ones must raise a QmError with a known number. The tests that look
 * at Depth create their own workers instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

namespace quillmate {
namespace {

using testing::PalmBitmap;
using testing::PictureFromRows;
using testing::RowsOf;

class BitmapDecodeTest : public ::testing::Test {
 protected:
  frmBitmap worker_;
  void SetUp() override {}
};

struct DecodeCase {
  const char* name;
  std::int16_t width, height, row_bytes;
  std::uint8_t pixel_size;
  std::vector<std::uint8_t> pixels;
  std::vector<std::string> expected;  // '.' white, '#' black, 'R' red ...
};

TEST_F(BitmapDecodeTest, DecodesEveryPixelSizeAsLaidOut) {
  // In 2-bit and 4-bit pixels 0 is white and the maximum is black, highest bits first: 0x1B is 00
  // 01 10 11, so levels 0, 1, 2, 3 give 255, 170, 85, 0, and the 4-bit level 8 gives 255 - 8 * 17
  // = 119. In 16-bit pixels 0xF800 sets just the five red bits.
  const DecodeCase cases[] = {
      {"1-bit, two rows",
       16,
       2,
       2,
       1,
       {0xFF, 0x00, 0x80, 0x01},
       {"########........", "#..............#"}},
      {"1-bit, padding bits draw nothing", 10, 1, 2, 1, {0xFF, 0xFF}, {"##########"}},
      {"2-bit 0,1,2,3: white, light grey, dark grey, black", 4, 1, 1, 2, {0x1B}, {".ld#"}},
      {"4-bit F0", 2, 1, 1, 4, {0xF0}, {"#."}},
      {"4-bit grey levels 0, 8, 5, 15", 4, 1, 2, 4, {0x08, 0x5F}, {".gl#"}},
      {"8-bit palette colours", 3, 1, 3, 8, {0xE6, 0x00, 0x7D}, {"#.R"}},
      {"8-bit rows are row bytes apart, padding pixel ignored",
       3,
       2,
       4,
       8,
       {0x00, 0xE6, 0x7D, 0xFF, 0x7D, 0x00, 0x5F, 0xFF},
       {".#R", "R.B"}},
      {"8-bit more palette colours", 4, 1, 4, 8, {0xE1, 0x87, 0xD2, 0xDB}, {"SoGg"}},
      {"row bytes shorter than the width leave white", 12, 1, 1, 1, {0xFF}, {"########...."}},
      {"bytes after the rows are ignored", 8, 1, 1, 1, {0x81, 0xFF, 0xFF}, {"#......#"}},
      {"16-bit 5-6-5, big-endian",
       3,
       2,
       6,
       16,
       {0xFF, 0xFF, 0x00, 0x00, 0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F, 0xFF, 0xFF},
       {".#R", "GB."}},
      {"16-bit rows are row bytes apart", 1, 2, 4, 16, {0, 0, 9, 9, 0xFF, 0xFF, 9, 9}, {"#", "."}},
      {"16-bit, rows without bytes stay white", 2, 2, 0, 16, {}, {"..", ".."}},
      {"empty bitmap", 0, 0, 0, 1, {}, {}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new worker starts at Depth 0, so the depth checked below must come from this decoding and
    // not from an earlier case.
    frmBitmap worker;
    const std::vector<std::uint8_t> bytes =
        PalmBitmap(c.width, c.height, c.row_bytes, c.pixel_size, c.pixels);
    const PicturePtr pic = worker.gpMakeBitmap(bytes);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Width(), c.width);
    EXPECT_EQ(pic->Height(), c.height);
    EXPECT_EQ(RowsOf(*pic), c.expected);
    EXPECT_EQ(worker.Depth, c.pixel_size);
    // The pure decoder gives the same picture and tells the depth itself.
    const DecodedBitmap decoded = DecodePalmBitmap(bytes);
    ASSERT_NE(decoded.picture, nullptr);
    EXPECT_EQ(RowsOf(*decoded.picture), c.expected);
    EXPECT_EQ(decoded.depth, c.pixel_size);
    EXPECT_NO_THROW(CheckPalmBitmap(bytes));
  }
}

// One pixel for each possible byte, 16 to a row: index 125 lies at column 125 % 16 = 13 of row 125
// / 16 = 7. Pixel size 8 with 16 row bytes leaves no padding, so the position in the buffer equals
// the index.
TEST_F(BitmapDecodeTest, EightBitPixelsTakeTheirPaletteColour) {
  std::vector<std::uint8_t> pixels(256);
  for (int i = 0; i < 256; ++i) pixels[i] = static_cast<std::uint8_t>(i);
  const PicturePtr pic = worker_.gpMakeBitmap(PalmBitmap(16, 16, 16, 8, pixels));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(pic->At(i % 16, i / 16), PaletteRGB(static_cast<std::uint8_t>(i))) << "index " << i;
  }
}

// Both pictures are read after the second decoding, so a pixel buffer shared between them would
// show as a changed first picture.
TEST_F(BitmapDecodeTest, EachPictureIsIndependentOfLaterDecoding) {
  frmBitmap worker;
  const PicturePtr first = worker.gpMakeBitmap(PalmBitmap(8, 1, 1, 1, {0xF0}));
  const PicturePtr second = worker.gpMakeBitmap(PalmBitmap(8, 1, 1, 1, {0x0F}));
  EXPECT_EQ(RowsOf(*first), std::vector<std::string>{"####...."});
  EXPECT_EQ(RowsOf(*second), std::vector<std::string>{"....####"});
}

TEST_F(BitmapDecodeTest, EachWorkerKeepsItsOwnDepth) {
  frmBitmap first;
  frmBitmap second;
  EXPECT_EQ(first.Depth, 0);
  first.gpMakeBitmap(PalmBitmap(1, 1, 1, 4, {0x00}));
  second.gpMakeBitmap(PalmBitmap(1, 1, 1, 8, {0x00}));
  EXPECT_EQ(first.Depth, 4);
  EXPECT_EQ(second.Depth, 8);
  EXPECT_EQ(frmBitmap().Depth, 0);  // a new worker
}

// gpCopyPic must give equal pixels in a new object for either value of clear_it, and null for a
// null picture. Depth stays at 1 from the decoding before it, since copying is no decoding.
TEST_F(BitmapDecodeTest, CopyPicReturnsAnEqualIndependentPicture) {
  frmBitmap worker;
  const PicturePtr original = PictureFromRows({"R.#B", "SGo1", "g..#"});
  for (bool clear_it : {true, false}) {
    // Right after a decoding of another size, so the surface holds other pixels.
    worker.gpMakeBitmap(PalmBitmap(9, 5, 2, 1, std::vector<std::uint8_t>(10, 0xFF)));
    const PicturePtr copy = worker.gpCopyPic(original, clear_it);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->Width(), 4);
    EXPECT_EQ(copy->Height(), 3);
    EXPECT_EQ(copy->Pixels(), original->Pixels());
    EXPECT_EQ(worker.Depth, 1);
  }
  EXPECT_EQ(worker.gpCopyPic(nullptr, true), nullptr);
}

struct HostileCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int number;
  const char* words;  // part of the description
};

// Builds a header followed by pixel_bytes bytes of 0xFF, whatever the header promises. The default
// of 0 leaves just the 16 header bytes.
std::vector<std::uint8_t> Header(std::int16_t width, std::int16_t height, std::int16_t row_bytes,
                                 std::uint8_t pixel_size, std::size_t pixel_bytes = 0) {
  return PalmBitmap(width, height, row_bytes, pixel_size,
                    std::vector<std::uint8_t>(pixel_bytes, 0xFF));
}

TEST_F(BitmapDecodeTest, HostileHeadersGiveNumberedErrorsBeforeAllocating) {
  // The surface limit is 4096 * 4096 = 16777216 pixels, so 4097 x 4096 = 16781312 fails. Row bytes
  // of 0 need no pixel data, so the size must be tested apart from the data length. The 16 x 2
  // bitmap with 2 row bytes needs 16 + 2 * 2 = 20 bytes and gets 19. The 1 x 32767 bitmap passes
  // the surface limit, but its rows would take 32767 * 32767 bytes.
  const HostileCase cases[] = {
      {"no bytes", {}, err::kSubscript, "too short: 0 bytes"},
      {"15 bytes", std::vector<std::uint8_t>(15, 0), err::kSubscript, "16-byte header"},
      {"negative width", Header(-1, 1, 1, 1, 1), err::kInvalidCall, "-1 x 1"},
      {"negative height", Header(8, -32768, 1, 1, 1), err::kInvalidCall, "8 x -32768"},
      {"negative row bytes", Header(8, 1, -2, 1, 1), err::kInvalidCall, "row length of -2"},
      {"negative row bytes at pixel size 16", Header(8, 1, -2, 16), err::kInvalidCall, "-2"},
      {"huge surface, 1-bit", Header(32767, 32767, 0, 1), err::kInvalidCall, "16 million"},
      {"huge surface, 16-bit", Header(32767, 32767, 32767, 16), err::kInvalidCall, "16 million"},
      {"just above the limit", Header(4097, 4096, 0, 1), err::kInvalidCall, "16 million"},
      {"rows cut short", Header(16, 2, 2, 1, 3), err::kSubscript, "need 20 bytes"},
      {"one row missing", Header(3, 2, 3, 8, 3), err::kSubscript, "only 19"},
      {"huge rows in a 40-byte field", Header(1, 32767, 32767, 8, 24), err::kSubscript,
       "truncated"},
      {"header only, rows expected", Header(1, 1, 1, 2), err::kSubscript, "truncated"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs for both the decoder and the check, so the two must agree on number and wording. The
    // flag that marks an UndecodableBitmap is ignored.
    testing::ExpectCheckAndDecodeRefuse(c.bytes, [&c](const QmError& e, bool) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_NE(e.Description().find(c.words), std::string::npos) << e.Description();
    });
  }
  // The worker still decodes afterwards.
  const PicturePtr pic = worker_.gpMakeBitmap(Header(2, 1, 1, 1, 1));
  EXPECT_EQ(RowsOf(*pic), std::vector<std::string>{"##"});
}

// Row bytes of 0 make the 16-byte header enough for a surface exactly at the limit. No row data
// covers the last pixel, so it stays white.
TEST_F(BitmapDecodeTest, TheLargestAllowedSurfaceDecodes) {
  const PicturePtr pic = worker_.gpMakeBitmap(Header(4096, 4096, 0, 1));
  EXPECT_EQ(pic->Width(), 4096);
  EXPECT_EQ(pic->Height(), 4096);
  EXPECT_EQ(pic->At(4095, 4095), (Rgb{255, 255, 255}));
}

// Every cut of a valid bitmap either decodes (when all rows are there) or raises error 9.
TEST_F(BitmapDecodeTest, EveryTruncationOfAValidBitmapIsRefused) {
  // Three rows of 6 bytes after the header make 34 bytes. Each row holds 5 pixels and one padding
  // byte, so the cut at 33 loses just padding and must still be refused: whole rows are required.
  const std::vector<std::uint8_t> full =
      PalmBitmap(5, 3, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  for (std::size_t length = 0; length <= full.size(); ++length) {
    const std::span<const std::uint8_t> cut(full.data(), length);
    if (length == full.size()) {
      EXPECT_NO_THROW(worker_.gpMakeBitmap(cut));
    } else {
      try {
        worker_.gpMakeBitmap(cut);
        ADD_FAILURE() << "length " << length << " decoded";
      } catch (const QmError& e) {
        EXPECT_EQ(e.Number(), err::kSubscript) << "length " << length;
      }
    }
  }
}

// Random bytes: a picture of the header's size or a numbered error, never a fault (the
// sanitizer build checks the reads).
TEST_F(BitmapDecodeTest, RandomBytesDecodeOrRaiseNumberedErrors) {
  // A fixed seed repeats the same bytes with the same standard library, so a failing round can be
  // run again.
  std::mt19937 random(20240613);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 80);
  const std::uint8_t sizes[] = {1, 2, 4, 8, 16, 0, 255};
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    if (bytes.size() >= 16) {
      // Mostly small, non-negative sizes, so that many cases get past the checks.
      bytes[0] = 0;
      bytes[2] = static_cast<std::uint8_t>(round % 3 == 0 ? bytes[2] : 0);
      bytes[4] = static_cast<std::uint8_t>(round % 5 == 0 ? bytes[4] : 0);
      bytes[8] = sizes[round % 7];
      // Mostly versions 0 to 2, no flags, no next bitmap and rows that fit.
      if (round % 4 != 0) {
        // With high bytes of 0, height becomes 0 to 3 and row bytes 0 to 7. That is at most 21
        // bytes of rows, which often fits in the up to 64 bytes after the header.
        bytes[3] %= 4;
        bytes[5] %= 8;
        bytes[6] = 0;
        bytes[9] = static_cast<std::uint8_t>(round % 3);
        bytes[10] = bytes[11] = 0;
      }
    }
    try {
      const PicturePtr pic = worker_.gpMakeBitmap(bytes);
      ASSERT_NE(pic, nullptr);
      // A family may draw a later bitmap than the first.
      if (round % 4 != 0) {
        EXPECT_EQ(pic->Width(), (bytes[0] << 8) | bytes[1]);
        EXPECT_EQ(pic->Height(), (bytes[2] << 8) | bytes[3]);
      }
      ++decoded;
    } catch (const QmError& e) {
      EXPECT_TRUE(e.Number() == err::kSubscript || e.Number() == err::kInvalidCall) << e.Number();
    }
  }
  // Guards against a run that refuses nearly everything and so hardly tests drawing.
  EXPECT_GT(decoded, 100);
}

}  // namespace
}  // namespace quillmate
