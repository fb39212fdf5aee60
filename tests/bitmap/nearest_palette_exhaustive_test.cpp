// NearestPaletteColours must answer exactly as the straight scan over the 256 entries does,
// for every one of the 16.7 million colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "bitmap/palm_palette.h"

namespace quillmate {
namespace {

TEST(NearestPaletteExhaustiveTest, EveryColourMatchesTheStraightScan) {
  NearestPaletteColours nearest;
  std::int64_t mismatches = 0;
  std::ostringstream first;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const int fast = nearest.Find(r, g, b);
        const int scan = ScanNearestPaletteIndex(r, g, b);
        if (fast != scan && mismatches++ == 0) {
          first << "(" << r << ", " << g << ", " << b << "): " << fast << " instead of " << scan;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first.str();
}

// What one matcher remembers never changes its answers: colours asked in any order, and
// asked again, get the answer a fresh matcher gives.
TEST(NearestPaletteExhaustiveTest, RememberedAnswersMatchAFreshMatcher) {
  NearestPaletteColours used;
  std::uint32_t x = 99;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1664525U + 1013904223U;
    const int r = static_cast<int>((x >> 8) & 0xFF), g = static_cast<int>((x >> 16) & 0xFF),
              b = static_cast<int>(x >> 24);
    const int first = used.Find(r, g, b);
    EXPECT_EQ(used.Find(r, g, b), first);
    EXPECT_EQ(NearestPaletteColours().Find(r, g, b), first) << r << "," << g << "," << b;
    if (::testing::Test::HasFailure()) break;
  }
}

// Values outside 0..255 are not colours the encoder makes, but the answer still follows
// the scan's rule rather than reading outside the lists.
TEST(NearestPaletteExhaustiveTest, ComponentsOutsideTheByteRangeFollowTheScan) {
  NearestPaletteColours nearest;
  const int cases[][3] = {{-1, 0, 0}, {256, 0, 0}, {0, 300, 12}, {-40, 500, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(nearest.Find(c[0], c[1], c[2]), ScanNearestPaletteIndex(c[0], c[1], c[2]))
        << c[0] << "," << c[1] << "," << c[2];
  }
}

}  // namespace
}  // namespace quillmate
