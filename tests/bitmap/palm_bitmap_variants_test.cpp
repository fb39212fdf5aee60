// The Palm bitmap variants the decoder draws, from hand-made bytes: compressed rows, colour
// tables, transparency, 16-bit direct colour and families; and the ones it cannot draw or
// that are damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/palm_bitmap.h"
#include "util/error.h"

namespace quillmate {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::RowsOf;

// The rows are coded and a size stands before them: 2 bytes after an OldHeader, 4 bytes after a
// V3Header.
constexpr std::uint16_t kCompressed = 0x8000;
// A colour table follows the header: a 2-byte count, then index, red, green and blue for each
// entry.
constexpr std::uint16_t kColorTable = 0x4000;
// The header's transparent value counts; in an OldHeader bitmap with kDirect, the colour in the
// direct information takes its place.
constexpr std::uint16_t kTransparency = 0x2000;
// Eight bytes of direct information follow the header, before any compressed size: the bits of
// red, green and blue, a zero, then four bytes whose last three are the transparent colour.
constexpr std::uint16_t kDirect = 0x0400;

// Big-endian, keeping the low 16 bits: a width of -1 goes out as 0xFF 0xFF, which the last refused
// case expects to be read back as -1.
void Put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// Each braced list in a case becomes one Bytes part holding exactly those values, so {0, 3} is two
// bytes and not a count with a fill value.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// What every version's header begins with: up to the version.
Bytes HeaderStart(int width, int height, int row_bytes, unsigned flags, int pixel_size,
                  int version) {
  Bytes out;
  for (const unsigned value : {unsigned(width), unsigned(height), unsigned(row_bytes), flags}) {
    Put16(out, value);
  }
  out.push_back(static_cast<std::uint8_t>(pixel_size));
  out.push_back(static_cast<std::uint8_t>(version));
  return out;
}

// The 16-byte header of versions 0 to 2; `next` in 4-byte words.
struct OldHeader {
  // The cases fill these headers by position, so the order of the fields is part of every case.
  // The first three have no default and must be given.
  int width, height, row_bytes;
  unsigned flags = 0;
  int pixel_size = 8;
  // With 3 here the result is a version 3 header that stops after 16 bytes, which the cut-short
  // case uses.
  int version = 2;
  // Counted from the start of this bitmap, data included: 16 header bytes and 4 data bytes make 5,
  // and 16 + 8 + 4 make 7.
  unsigned next = 0;
  int transparent = 0;
  // With kCompressed set, 0 is scan line, 1 is RLE and 2 is PackBits, so such a case must replace
  // this default.
  int compression = 0xFF;
  // Ten common bytes, then the link at 10, the transparent index at 12, the compression at 13 and
  // two zero bytes to reach 16.
  Bytes Make() const {
    Bytes out = HeaderStart(width, height, row_bytes, flags, pixel_size, version);
    Put16(out, next);
    out.push_back(static_cast<std::uint8_t>(transparent));
    out.push_back(static_cast<std::uint8_t>(compression));
    Put16(out, 0);
    return out;
  }
};

// The 24-byte header of version 3; `next` in bytes.
struct V3Header {
  int width, height, row_bytes;
  unsigned flags = 0;
  int pixel_size = 8;
  // 0 is indexed and 1 is 5-6-5 colour; the refused cases use 2, little-endian 5-6-5, and 0 at 16
  // bits.
  int format = 0;
  int compression = 0xFF;
  int density = 144;
  // A palette index or, at 16 bits, the pixel value itself: 0xF800 makes red pixels white.
  std::uint32_t transparent = 0;
  std::uint32_t next = 0;
  // Only the number written into the header; Make() puts out 24 bytes whatever it says, so 16
  // gives a header that contradicts itself.
  int header_size = 24;
  // The link moves to the last four bytes here, and byte 10 holds the header size instead; the
  // compression stays at byte 13.
  Bytes Make() const {
    Bytes out = HeaderStart(width, height, row_bytes, flags, pixel_size, 3);
    out.push_back(static_cast<std::uint8_t>(header_size));
    out.push_back(static_cast<std::uint8_t>(format));
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(compression));
    Put16(out, density);
    Put32(out, transparent);
    Put32(out, next);
    return out;
  }
};

// Palette indices of the system palette: white, black, red, green, blue.
constexpr std::uint8_t W = 0x00, K = 0xFF, R = 0x7D, G = 0xD2, B = 0x5F;

struct DrawCase {
  const char* name;
  Bytes bytes;
  // One string a row: '.' is white, '#' black, R, G and B the pure colours, and l and d the two
  // greys between, so the 2-bit levels 1 and 2.
  std::vector<std::string> expected;
  // The depth of the bitmap chosen for drawing, which in a family need not be the first one's.
  int depth;
};

TEST(PalmBitmapVariantsTest, DrawsEveryVariantAsLaidOut) {
  // In the scan-line case 0xE0 has three bits set, so R, G and B follow; 0x40 replaces only the
  // second byte, and 0x00 repeats the row. In PackBits 0x01 means two literals and 0xFD, -3 as a
  // signed byte, four copies. Many cases give a compressed size of 0 and still expect full rows,
  // so decoding must not depend on it.
  const DrawCase cases[] = {
      {"scan line: marked bytes follow, the others repeat the row above",
       Join({OldHeader{3, 3, 3, kCompressed, 8, 2, 0, 0, 0}.Make(),
             {0, 12, 0xE0, R, G, B, 0x40, K, 0x00}}),
       {"RGB", "R#B", "R#B"},
       8},
      {"scan line: groups of 8 bytes, the last one short",
       Join({OldHeader{10, 2, 10, kCompressed, 8, 2, 0, 0, 0}.Make(),
             {0, 0, 0xFF, R, R, R, R, R, R, R, R, 0xC0, G, B, 0x01, K, 0x80, K}}),
       {"RRRRRRRRGB", "RRRRRRR##B"},
       8},
      {"RLE: count and byte pairs",
       Join(
           {OldHeader{5, 2, 6, kCompressed, 8, 2, 0, 0, 1}.Make(), {0, 0, 3, R, 3, W, 1, K, 5, B}}),
       {"RRR..", "#BBBB"},
       8},
      {"PackBits: literals, runs and the -128 that is none",
       Join({OldHeader{6, 2, 6, kCompressed, 8, 2, 0, 0, 2}.Make(),
             {0, 0, 0x01, R, G, 0xFD, B, 0x80, 0xFB, K}}),
       {"RGBBBB", "######"},
       8},
      {"PackBits at 16 bits: units of two bytes",
       Join({OldHeader{4, 1, 8, kCompressed | kDirect, 16, 2, 0, 0, 2}.Make(),
             {5, 6, 5, 0, 0, 0, 0, 0},
             {0, 0, 0x00, 0xF8, 0x00, 0xFE, 0x00, 0x1F}}),
       {"RBBB"},
       16},
      {"1-bit, compressed by RLE",
       Join({OldHeader{12, 1, 2, kCompressed, 1, 1, 0, 0, 1}.Make(), {0, 0, 1, 0xF0, 1, 0xF0}}),
       {"####....####"},
       1},
      {"own colour table, entries by their index",
       Join({OldHeader{3, 1, 2, kColorTable, 4}.Make(),
             {0, 3, 0, 255, 0, 0, 1, 0, 0, 255, 2, 0, 255, 0},
             {0x01, 0x20}}),
       {"RBG"},
       4},
      {"own colour table at 8 bits, a value it lacks draws black",
       Join({OldHeader{2, 1, 2, kColorTable, 8}.Make(), {0, 1, 9, 0, 0, 255}, {9, 10}}),
       {"B#"},
       8},
      {"transparent index shows white",
       Join({OldHeader{3, 1, 3, kTransparency, 8, 2, 0, R}.Make(), {R, G, K}}),
       {".G#"},
       8},
      {"transparent grey level shows white",
       Join({OldHeader{4, 1, 1, kTransparency, 2, 2, 0, 3}.Make(), {0x1B}}),
       {".ld."},
       2},
      {"16-bit transparent colour of the direct information shows white",
       Join({OldHeader{3, 1, 6, kDirect | kTransparency, 16}.Make(),
             {5, 6, 5, 0, 0, 0, 0, 255},
             {0x00, 0x1F, 0xF8, 0x00, 0x00, 0x00}}),
       {".R#"},
       16},
      {"version 3 at 16 bits: 5-6-5, transparent value",
       Join({V3Header{3, 1, 6, kTransparency, 16, 1, 0xFF, 144, 0xF800}.Make(),
             {0x00, 0x1F, 0xF8, 0x00, 0x07, 0xE0}}),
       {"B.G"},
       16},
      {"version 3, compressed by PackBits with a 4-byte size",
       Join({V3Header{4, 1, 4, kCompressed, 8, 0, 2}.Make(), {0, 0, 0, 7, 0xFD, G}}),
       {"GGGG"},
       8},
      {"family: the 8-bit bitmap after the 1-bit one",
       Join({OldHeader{2, 1, 2, 0, 1, 1, 5}.Make(),
             {0x80, 0, 0, 0},
             OldHeader{2, 1, 2, 0, 8, 2, 0}.Make(),
             {R, G}}),
       {"RG"},
       8},
      {"family: a bitmap of an unknown size is passed over",
       Join({OldHeader{2, 1, 2, 0, 8, 2, 5}.Make(),
             {R, G, 0, 0},
             OldHeader{2, 1, 4, 0, 32, 2, 0}.Make(),
             {0, 0, 0, 0}}),
       {"RG"},
       8},
      {"family: past the end marker, the double-density bitmap of the same depth",
       Join({OldHeader{1, 1, 2, 0, 8, 1, 5}.Make(),
             {R, 0, 0, 0},
             OldHeader{0, 0, 0, 0, 0xFF, 1, 0}.Make(),
             V3Header{2, 2, 2, 0, 8, 0, 0xFF, 144}.Make(),
             {G, G, B, B}}),
       {"GG", "BB"},
       8},
      {"family: low density when it has more bits per pixel",
       Join({OldHeader{1, 1, 2, kDirect, 16, 2, 7}.Make(),
             {5, 6, 5, 0, 0, 0, 0, 0},
             {0xF8, 0x00, 0, 0},
             OldHeader{0, 0, 0, 0, 0xFF, 1, 0}.Make(),
             V3Header{2, 2, 2, 0, 8, 0, 0xFF, 144}.Make(),
             {G, G, B, B}}),
       {"R"},
       16},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught for each case, so that one refused variant is reported under its name and the rest
    // still run.
    try {
      // The check has to accept whatever the decoder draws, so a QmError from either call fails
      // the case.
      CheckPalmBitmap(c.bytes);
      const DecodedBitmap decoded = DecodePalmBitmap(c.bytes);
      EXPECT_EQ(RowsOf(*decoded.picture), c.expected);
      EXPECT_EQ(decoded.depth, c.depth);
    } catch (const QmError& e) {
      ADD_FAILURE() << e.Description();
    }
  }
}

struct RefusedCase {
  const char* name;
  Bytes bytes;
  // Separates the two kinds of refusal: bitmaps of a kind that is not drawn have 0, damaged ones
  // the error number expected.
  int number;         // 0: UndecodableBitmap
  const char* words;  // part of the description
};

TEST(PalmBitmapVariantsTest, RefusesWhatItCannotDrawAndWhatIsDamaged) {
  // Sizes are chosen to break one rule each: 0xFE is three copies for a 2-byte row, {1, 44} is a
  // count of 300, and a 300-byte row needs two RLE pairs, as a pair covers 255 at most. The last
  // case is refused for its second bitmap although the first could be drawn, whereas an unknown
  // pixel size later in a family is merely passed over.
  const RefusedCase cases[] = {
      {"version 4", Join({OldHeader{1, 1, 1, 0, 8, 4}.Make(), {R}}), 0, "version 4"},
      {"pixel size 3", Join({OldHeader{1, 1, 1, 0, 3}.Make(), {0}}), 0, "pixel size of 3"},
      {"pixel size 32", Join({OldHeader{1, 1, 4, 0, 32}.Make(), {0, 0, 0, 0}}), 0, "32 bits"},
      {"end marker alone", OldHeader{1, 1, 1, 0, 0xFF, 1}.Make(), 0, "255"},
      {"compression type 7",
       Join({OldHeader{1, 1, 1, kCompressed, 8, 2, 0, 0, 7}.Make(), {0, 3, R}}), 0,
       "compression type 7"},
      {"direct colours 5-5-5",
       Join({OldHeader{1, 1, 2, kDirect, 16}.Make(), {5, 5, 5, 0, 0, 0, 0, 0}, {0, 0}}), 0,
       "5, 5 and 5"},
      {"version 3 little-endian 5-6-5", Join({V3Header{1, 1, 2, 0, 16, 2}.Make(), {0, 0}}), 0,
       "pixel format 2"},
      {"version 3 indexed format at 16 bits", Join({V3Header{1, 1, 2, 0, 16, 0}.Make(), {0, 0}}), 0,
       "pixel format 0"},
      {"RLE run of 0", Join({OldHeader{2, 1, 2, kCompressed, 8, 2, 0, 0, 1}.Make(), {0, 0, 0, R}}),
       err::kInvalidCall, "RLE run of 0"},
      {"RLE run past the row",
       Join({OldHeader{2, 1, 2, kCompressed, 8, 2, 0, 0, 1}.Make(), {0, 0, 3, R}}),
       err::kInvalidCall, "past the end of its 2-byte row"},
      {"PackBits run past the row",
       Join({OldHeader{2, 1, 2, kCompressed, 8, 2, 0, 0, 2}.Make(), {0, 0, 0xFE, R}}),
       err::kInvalidCall, "past the end"},
      {"PackBits literal past the row",
       Join({OldHeader{2, 1, 2, kCompressed, 8, 2, 0, 0, 2}.Make(), {0, 0, 0x02, R, R, R}}),
       err::kInvalidCall, "past the end"},
      {"PackBits at 16 bits, a run of a half pixel",
       Join({OldHeader{1, 1, 2, kCompressed | kDirect, 16, 2, 0, 0, 2}.Make(),
             {5, 6, 5, 0, 0, 0, 0, 0},
             {0, 0, 0xFF, 0}}),
       err::kInvalidCall, "past the end"},
      {"compressed rows end early",
       Join({OldHeader{4, 2, 4, kCompressed, 8, 2, 0, 0, 0}.Make(), {0, 0, 0xF0, R, G}}),
       err::kSubscript, "end early"},
      {"compressed rows shorter than the rows can be",
       Join({OldHeader{1, 300, 300, kCompressed, 8, 2, 0, 0, 1}.Make(), {0, 0, 255}}),
       err::kSubscript, "at least"},
      {"colour table of 300 entries", Join({OldHeader{1, 1, 1, kColorTable, 8}.Make(), {1, 44}}),
       err::kInvalidCall, "300 entries"},
      {"colour table cut short",
       Join({OldHeader{1, 1, 1, kColorTable, 8}.Make(), {0, 2, 0, 1, 2, 3}}), err::kSubscript,
       "colour table"},
      {"direct information cut short", Join({OldHeader{1, 1, 2, kDirect, 16}.Make(), {5, 6}}),
       err::kSubscript, "direct colour"},
      {"next bitmap past the end", Join({OldHeader{1, 1, 1, 0, 8, 2, 100}.Make(), {R}}),
       err::kInvalidCall, "next bitmap"},
      {"version 3 header size of 16",
       Join({V3Header{1, 1, 1, 0, 8, 0, 0xFF, 72, 0, 0, 16}.Make(), {R}}), err::kInvalidCall,
       "header size"},
      {"version 3 header cut short", Bytes(OldHeader{1, 1, 1, 0, 8, 3}.Make()), err::kSubscript,
       "version 3 header"},
      {"damaged bitmap later in the family",
       Join({OldHeader{1, 1, 2, 0, 8, 2, 5}.Make(), {R, 0, 0, 0}, OldHeader{-1, 1, 1}.Make()}),
       err::kInvalidCall, "-1 x 1"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ExpectCheckAndDecodeRefuse(c.bytes, [&c](const QmError& e, bool undecodable) {
      // An undecodable bitmap is compared as 0 whatever number its error carries, so a case
      // expecting 0 fails if the bitmap is reported as damaged, and the other way round.
      EXPECT_EQ(undecodable ? 0 : e.Number(), c.number) << e.Description();
      EXPECT_NE(e.Description().find(c.words), std::string::npos) << e.Description();
    });
  }
}

}  // namespace
}  // namespace quillmate
