// Palm bitmaps made by netpbm's pnmtopalm, kept with the pixels palmtopnm draws of them
// (tests/fixtures/palm_bitmaps/make_fixtures.sh), so that the decoder is held against an
// independent one where netpbm is not installed (Windows under Wine among them).
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/netpbm_palm_variants.h"
#include "bitmap/palm_bitmap.h"

namespace quillmate {
namespace {

const std::string kFolder = std::string(QM_FIXTURES_DIR) + "/palm_bitmaps/";

TEST(PalmBitmapFixturesTest, DecodeAsPalmtopnmDrewThem) {
  const struct {
    const char* name;
    int depth;
  } fixtures[] = {
      {"grey2_scan_line", 2},        {"grey4_packbits", 4},         {"palette8_rle", 8},
      {"colour_table8_packbits", 8}, {"transparent8_scan_line", 8}, {"direct16_transparent", 16},
      {"version3_direct16", 16},     {"family_marker_v3", 8},
  };
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    const std::string palm = testing::ReadFileBytes(kFolder + fixture.name + ".palm");
    const testing::PnmImage expected =
        testing::ParsePnm(testing::ReadFileBytes(kFolder + fixture.name + ".ppm"));
    ASSERT_FALSE(palm.empty());
    const DecodedBitmap decoded = DecodePalmBitmap(
        std::span(reinterpret_cast<const std::uint8_t*>(palm.data()), palm.size()));
    testing::ExpectSamePixels(expected, *decoded.picture);
    EXPECT_EQ(decoded.depth, fixture.depth);
  }
}

}  // namespace
}  // namespace quillmate
