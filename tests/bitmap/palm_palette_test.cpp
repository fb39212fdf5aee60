#include "bitmap/palm_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quillmate {
namespace {

// The system palette's rule, written out independently of the generator script.
Rgb RuleColour(int index) {
  static constexpr std::array<std::uint8_t, 6> kLevels = {255, 204, 153, 102, 51, 0};
  static constexpr std::array<std::uint8_t, 10> kGreys = {17,  34,  68,  85,  119,
                                                          136, 170, 187, 221, 238};
  if (index <= 214) {
    const int q = index / 108;
    const int j = index % 108;
    return {kLevels[j / 18], kLevels[j % 6], kLevels[3 * q + (j % 18) / 6]};
  }
  if (index <= 224) {
    const std::uint8_t g = kGreys[index - 215];
    return {g, g, g};
  }
  switch (index) {
    case 225:
      return {192, 192, 192};
    case 226:
      return {128, 0, 0};
    case 227:
      return {128, 0, 128};
    case 228:
      return {0, 128, 0};
    case 229:
      return {0, 128, 128};
    default:
      return {0, 0, 0};
  }
}

class PalmPaletteTest : public ::testing::Test {
 protected:
  NearestPaletteColours nearest_;
};

TEST_F(PalmPaletteTest, BuiltInTableIsTheColourTableOfTheSystemPalette) {
  const auto table = PalmPaletteTable();
  ASSERT_EQ(table.size(), 1026u);
  EXPECT_EQ(table[0], 0x01);
  EXPECT_EQ(table[1], 0x00);
  for (int k = 0; k < 256; ++k) {
    const std::size_t at = 2 + 4 * static_cast<std::size_t>(k);
    const Rgb rule = RuleColour(k);
    EXPECT_EQ(table[at], k) << "index byte of entry " << k;
    EXPECT_EQ((Rgb{table[at + 1], table[at + 2], table[at + 3]}), rule) << "entry " << k;
  }
}

TEST_F(PalmPaletteTest, RuleMatchesTheNamedColours) {
  struct Case {
    int index;
    Rgb colour;
  };
  const Case cases[] = {{0, {255, 255, 255}},  {1, {255, 204, 255}},   {6, {255, 255, 204}},
                        {18, {204, 255, 255}}, {108, {255, 255, 102}}, {214, {0, 51, 0}},
                        {215, {17, 17, 17}},   {224, {238, 238, 238}}, {225, {192, 192, 192}},
                        {229, {0, 128, 128}},  {230, {0, 0, 0}},       {255, {0, 0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(RuleColour(c.index), c.colour) << "index " << c.index;
    EXPECT_EQ(PaletteRGB(static_cast<std::uint8_t>(c.index)), c.colour) << "index " << c.index;
  }
}

TEST_F(PalmPaletteTest, LoadedTablesHoldEveryColourAndItsPackedValue) {
  for (int k = 0; k < 256; ++k) {
    const Rgb rule = RuleColour(k);
    const auto index = static_cast<std::uint8_t>(k);
    EXPECT_EQ(PaletteRGB(index), rule) << "entry " << k;
    EXPECT_EQ(PaletteColor(index), rule.red + 256u * rule.green + 65536u * rule.blue)
        << "entry " << k;
  }
}

// The palette is a constant: ready before anything else runs, the same on every call, and
// a new colour matcher starts from it.
TEST_F(PalmPaletteTest, PaletteIsReadyWithoutLoading) {
  EXPECT_EQ(PaletteColor(125), 255u);
  EXPECT_EQ(PaletteRGB(125), (Rgb{255, 0, 0}));
  EXPECT_EQ(PaletteRGB(230), (Rgb{0, 0, 0}));
  EXPECT_EQ(NearestPaletteColours().Find(255, 0, 0), 125);
  EXPECT_EQ(NearestPaletteColours().Find(0, 0, 0), 230);
}

// Entries land at the index their own first byte names, and reading stops after index 255.
TEST(PaletteEntriesTest, EntriesLandAtTheirOwnIndexAndStopAfter255) {
  const std::vector<std::uint8_t> table = {
      0x00, 0x03,          // entry count, not consulted
      5,    10,   20, 30,  // lands at 5
      2,    40,   50, 60,  // lands at 2
      255,  70,   80, 90,  // lands at 255, and reading stops
      7,    1,    2,  3,   // never read
  };
  PaletteTables tables;
  ReadPaletteEntries(table, tables);
  EXPECT_EQ(tables.rgb[5], (Rgb{10, 20, 30}));
  EXPECT_EQ(tables.rgb[2], (Rgb{40, 50, 60}));
  EXPECT_EQ(tables.rgb[255], (Rgb{70, 80, 90}));
  EXPECT_EQ(tables.color[5], 10u + 256u * 20u + 65536u * 30u);
  EXPECT_EQ(tables.rgb[7], (Rgb{0, 0, 0}));
  EXPECT_EQ(tables.rgb[0], (Rgb{0, 0, 0}));
}

TEST(PaletteEntriesTest, AShortTableFillsWhatItHoldsAndIgnoresAPartialEntry) {
  const std::vector<std::uint8_t> table = {0x01, 0x00, 3, 9, 8, 7, 4, 1, 1};
  PaletteTables tables;
  ReadPaletteEntries(table, tables);
  EXPECT_EQ(tables.rgb[3], (Rgb{9, 8, 7}));
  EXPECT_EQ(tables.rgb[4], (Rgb{0, 0, 0}));
  ReadPaletteEntries(std::vector<std::uint8_t>{}, tables);  // nothing to read, no fault
}

TEST_F(PalmPaletteTest, NearestPaletteIndexPicksTheNearestLowestIndex) {
  struct Case {
    int red, green, blue, expected;
  };
  const Case cases[] = {
      {255, 255, 255, 0},  // white
      {0, 0, 0, 230},      // the first of the black entries
      {1, 1, 1, 230},
      {8, 8, 8, 230},
      {9, 9, 9, 215},
      {255, 0, 0, 125},
      {0, 255, 0, 210},
      {0, 0, 255, 95},
      {192, 192, 192, 225},
      {127, 127, 127, 219},
      {128, 128, 128, 220},
      {200, 100, 50, 135},
      {0, 30, 30, 208},  // ties with 216 at distance 42:
                         // the lower index wins
      {128, 0, 0, 226},
      {0, 128, 128, 229},
      {238, 238, 238, 224},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nearest_.Find(c.red, c.green, c.blue), c.expected)
        << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
  }
}

// Brute force over a grid of colours: the result is never farther than any entry, and no
// lower index is as near.
TEST_F(PalmPaletteTest, NearestPaletteIndexAgreesWithAnExhaustiveSearch) {
  for (int r = 0; r < 256; r += 15) {
    for (int g = 3; g < 256; g += 21) {
      for (int b = 7; b < 256; b += 31) {
        const int got = nearest_.Find(r, g, b);
        auto distance = [&](int i) {
          const Rgb c = RuleColour(i);
          return std::abs(r - c.red) + std::abs(g - c.green) + std::abs(b - c.blue);
        };
        for (int i = 0; i < 256; ++i) {
          if (i < got) {
            ASSERT_GT(distance(i), distance(got)) << r << "," << g << "," << b << " vs " << i;
          } else {
            ASSERT_GE(distance(i), distance(got)) << r << "," << g << "," << b << " vs " << i;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillmate
