// Our Palm bitmaps against netpbm's independent codec (palmtopnm, pnmtopalm).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_palette.h"
#include "util/variant.h"

namespace quillmate {
namespace {

using testing::ParsePnm;
using testing::PictureFrom;
using testing::PnmImage;
using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuoted;
using testing::TempFolder;
using testing::WriteFileBytes;

class NetpbmCrossCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::ToolInstalled("palmtopnm") || !testing::ToolInstalled("pnmtopalm")) {
      GTEST_SKIP() << "netpbm's palmtopnm/pnmtopalm are not installed (Debian package "
                      "netpbm); the cross-check with an independent Palm bitmap codec is skipped";
    }
  }

  // Runs a netpbm filter over `input` and returns its standard output.
  std::string Filter(const std::string& command, const std::string& input) {
    const std::string in = folder_.File("in");
    const std::string out = folder_.File("out");
    WriteFileBytes(in, input);
    const int status =
        RunCommand(command + " " + ShellQuoted(in) + " > " + ShellQuoted(out) + " 2>/dev/null");
    EXPECT_EQ(status, 0) << command;
    return ReadFileBytes(out);
  }

  TempFolder folder_;
};

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

void ExpectSamePixels(const PnmImage& theirs, const Picture& ours) {
  ASSERT_EQ(theirs.width, ours.Width());
  ASSERT_EQ(theirs.height, ours.Height());
  for (int y = 0; y < ours.Height(); ++y) {
    for (int x = 0; x < ours.Width(); ++x) {
      const Rgb a = theirs.At(x, y);
      const Rgb b = ours.At(x, y);
      ASSERT_EQ(a, b) << "pixel (" << x << ", " << y << "): netpbm (" << int(a.red) << ", "
                      << int(a.green) << ", " << int(a.blue) << "), ours (" << int(b.red) << ", "
                      << int(b.green) << ", " << int(b.blue) << ")";
    }
  }
}

std::vector<PicturePtr> SamplePictures() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> component(0, 255);
  std::vector<PicturePtr> pictures;
  // Every palette colour, 17 to a row (an odd width, a short last row).
  pictures.push_back(PictureFrom(17, 16, [](int x, int y) {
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
  pictures.push_back(PictureFrom(13, 7, [&](int x, int y) { return noise[y * 13 + x]; }));
  // Black and white in stripes and checks, widths around a byte boundary.
  for (int width : {1, 8, 9, 33}) {
    pictures.push_back(PictureFrom(width, 5, [](int x, int y) {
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
      ExpectSamePixels(ParsePnm(Filter("palmtopnm", AsString(bytes))), *ours);
    }
  }
}

TEST_F(NetpbmCrossCheckTest, PnmtopalmBitmapsOfEveryDepthDecodeAsTheirSource) {
  // A grey ramp with white in it: at 1, 2 and 4 bits every non-white level draws black.
  const int width = 11;
  const int height = 3;
  std::string pgm = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<bool> white;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int level = (x + 4 * y) % 5 == 0 ? 255 : (x * 37 + y * 11) % 200;
      pgm += static_cast<char>(level);
      white.push_back(level == 255);
    }
  }
  frmBitmap worker;
  for (int depth : {1, 2, 4}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const std::string palm = Filter("pnmtopalm -depth " + std::to_string(depth), pgm);
    const PicturePtr ours =
        worker.gpMakeBitmap(std::vector<std::uint8_t>(palm.begin(), palm.end()));
    EXPECT_EQ(worker.Depth, depth);
    ASSERT_EQ(ours->Width(), width);
    ASSERT_EQ(ours->Height(), height);
    for (int i = 0; i < width * height; ++i) {
      const Rgb expected = white[i] ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      EXPECT_EQ(ours->At(i % width, i / width), expected) << "pixel " << i;
    }
  }

  // 8 bits: palette colours come back exactly.
  const PicturePtr colours = SamplePictures().front();
  const std::string palm = Filter("pnmtopalm -depth 8", testing::ToPpm(*colours));
  const PicturePtr ours = worker.gpMakeBitmap(std::vector<std::uint8_t>(palm.begin(), palm.end()));
  EXPECT_EQ(worker.Depth, 8);
  EXPECT_EQ(ours->Pixels(), colours->Pixels());
}

}  // namespace
}  // namespace quillmate
