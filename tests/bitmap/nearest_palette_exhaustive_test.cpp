// NearestPaletteIndex must answer exactly as the straight scan over the 256 entries does,
// for every one of the 16.7 million colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "bitmap/palm_palette.h"

namespace quillmate {
namespace {

TEST(NearestPaletteExhaustiveTest, EveryColourMatchesTheStraightScan) {
  LoadPalmPalette();
  std::int64_t mismatches = 0;
  std::ostringstream first;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const int fast = NearestPaletteIndex(r, g, b);
        const int scan = ScanNearestPaletteIndex(r, g, b);
        if (fast != scan && mismatches++ == 0) {
          first << "(" << r << ", " << g << ", " << b << "): " << fast << " instead of " << scan;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first.str();
}

// The candidate lists belong to the palette they were made from: a palette loaded after
// colours were matched against the all-black one must not answer from stale lists.
TEST(NearestPaletteExhaustiveTest, AnswersFollowThePaletteAfterAReset) {
  ResetPalmPaletteForTesting();
  EXPECT_EQ(NearestPaletteIndex(255, 0, 0), 0);
  EXPECT_EQ(NearestPaletteIndex(0, 0, 0), 0);
  LoadPalmPalette();
  EXPECT_EQ(NearestPaletteIndex(255, 0, 0), 125);
  EXPECT_EQ(NearestPaletteIndex(0, 0, 0), 230);
  ResetPalmPaletteForTesting();
  EXPECT_EQ(NearestPaletteIndex(255, 0, 0), 0);
  LoadPalmPalette();
}

// Values outside 0..255 are not colours the encoder makes, but the answer still follows
// the scan's rule rather than reading outside the lists.
TEST(NearestPaletteExhaustiveTest, ComponentsOutsideTheByteRangeFollowTheScan) {
  LoadPalmPalette();
  const int cases[][3] = {{-1, 0, 0}, {256, 0, 0}, {0, 300, 12}, {-40, 500, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(NearestPaletteIndex(c[0], c[1], c[2]), ScanNearestPaletteIndex(c[0], c[1], c[2]))
        << c[0] << "," << c[1] << "," << c[2];
  }
}

}  // namespace
}  // namespace quillmate
