// Our Palm bitmaps against netpbm's independent codec (palmtopnm, pnmtopalm).
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/netpbm_palm_variants.h"
#include "bitmap/palm_palette.h"
#include "util/variant.h"

namespace quillmate {
namespace {

using testing::ExpectSamePixels;
using testing::ParsePnm;
using testing::PictureFrom;
using testing::TempFolder;

// Both tests feed one set of Palm bytes to netpbm and to frmBitmap and compare the two drawings,
// so neither decoder is measured against itself. A skip raised in SetUp keeps the test body from
// running, which lets the tests call the tools without checking for them again.
class NetpbmCrossCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::NetpbmInstalled()) {
      GTEST_SKIP() << "netpbm's palmtopnm/pnmtopalm are not installed (Debian package "
                      "netpbm); the cross-check with an independent Palm bitmap codec is skipped";
    }
  }

  // Runs a netpbm filter over `input` and returns its standard output.
  std::string Filter(const std::string& command, const std::string& input) {
    return testing::RunNetpbm(folder_, command, input);
  }

  TempFolder folder_;
};

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<PicturePtr> SamplePictures() {
  // The fixed seed makes the noise picture the same on each run with a given standard library, so
  // a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> component(0, 255);
  std::vector<PicturePtr> pictures;
  // Every palette colour, 17 to a row (an odd width, a short last row).
  pictures.push_back(PictureFrom(17, 16, [](int x, int y) {
    // 17 x 16 gives 272 cells for 256 entries. Entry 255 lands at x 0 of row 15, and the 16 cells
    // after it are black.
    const int i = y * 17 + x;
    return i < 256 ? PaletteRGB(static_cast<std::uint8_t>(i)) : Rgb{0, 0, 0};
  }));
  // Arbitrary colours, matched to the palette by the encoder.
  std::vector<Rgb> noise;
  for (int i = 0; i < 13 * 7; ++i) {
    noise.push_back({static_cast<std::uint8_t>(component(random)),
                     static_cast<std::uint8_t>(component(random)),
                     static_cast<std::uint8_t>(component(random))});
  }
  // The noise is drawn beforehand, so a pixel's colour does not depend on the order in which
  // PictureFrom asks for it.
  pictures.push_back(PictureFrom(13, 7, [&](int x, int y) { return noise[y * 13 + x]; }));
  // Black and white in stripes and checks, widths around a byte boundary.
  for (int width : {1, 8, 9, 33}) {
    pictures.push_back(PictureFrom(width, 5, [](int x, int y) {
      // The test holds where x and y leave the same remainder by 4, which makes diagonal stripes:
      // row 0 is black at x 0, 4 and 8, row 1 at x 1 and 5.
      return (x * 3 + y) % 4 == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    }));
  }
  return pictures;
}

TEST_F(NetpbmCrossCheckTest, OurEncodingsDecodeAlikeInPalmtopnmAndInOurDecoder) {
  frmBitmap worker;
  for (std::int16_t depth : {8, 1}) {
    for (const PicturePtr& pic : SamplePictures()) {
      SCOPED_TRACE(std::to_string(pic->Width()) + " x " + std::to_string(pic->Height()) +
                   " at depth " + std::to_string(depth));
      std::vector<std::uint8_t> bytes;
      worker.gpGetBytes(bytes, Variant(pic), depth);
      const PicturePtr ours = worker.gpMakeBitmap(bytes);
      // The comparison is with our own decoding, not with the source picture, because encoding may
      // already have changed the colours to fit the palette or the single bit.
      ExpectSamePixels(ParsePnm(Filter("palmtopnm", AsString(bytes))), *ours);
    }
  }
}

TEST_F(NetpbmCrossCheckTest, EveryPnmtopalmVariantDecodesAsPalmtopnmDecodesIt) {
  for (const testing::PalmVariant& variant : testing::PalmVariants()) {
    SCOPED_TRACE(variant.name + " (pnmtopalm " + variant.options + ")");
    const std::string palm = testing::MakePalmVariant(folder_, variant);
    // The span only views the string's storage, so palm has to outlive it.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(palm.data()),
                                              palm.size());
    frmBitmap worker;
    const PicturePtr ours = worker.gpMakeBitmap(bytes);
    testing::ExpectSamePixels(testing::NetpbmDrawing(folder_, variant, palm), *ours);
    // Depth is the pixel size of the bitmap drawn.
    const std::string& options =
        variant.then_options.empty() ? variant.options : variant.then_options;
    // The 7 skips the length of "-depth ", and stoi stops at the first character after the digits.
    // The options used must therefore contain "-depth " followed by a number.
    EXPECT_EQ(worker.Depth, std::stoi(options.substr(options.find("-depth ") + 7)));
  }
}

}  // namespace
}  // namespace quillmate
