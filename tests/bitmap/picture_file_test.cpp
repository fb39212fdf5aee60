/*
 * Checks that pictures survive being written and read as files, that files from other programs
 * load with the right colours, and that damaged or oversized files end in numbered errors.
 * Expected pictures are built in memory from rows of letters or a colour function, turned into
 * file bytes by EncodeBmp24, by a hand-written 32-bit writer or by netpbm, then loaded and
 * compared pixel by pixel. Tests that go through the disk share a fixture with a temporary folder.
 * Those that need command line tools skip when the tools are missing, while committed fixture
 * files cover much the same formats without them.
 */
#include "bitmap/picture_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/bitmap_test_support.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using testing::ParsePnm;
using testing::PictureFrom;
using testing::PictureFromRows;
using testing::ReadFileBytes;
using testing::RowsOf;
using testing::RunCommand;
using testing::ShellQuoted;
using testing::TempFolder;
using testing::ToolInstalled;
using testing::WriteFileBytes;

// Appends the lowest byte first, as bitmap headers require: 54 in width 4 becomes 54, 0, 0, 0. The
// width must not exceed 4, because shifting a 32-bit value by 32 or more is undefined.
void PutLE(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 32-bit BI_RGB Windows bitmap written by hand, bottom-up, with the given alpha byte.
std::string Bmp32(const Picture& pic, std::uint8_t alpha) {
  // At four bytes a pixel each row is already a multiple of four bytes, so no row padding is
  // counted here or written below.
  const std::uint32_t image = static_cast<std::uint32_t>(pic.Width() * pic.Height() * 4);
  std::string out = "BM";
  // 54 is the 14-byte file header plus the 40-byte info header. It is used again below as the
  // offset at which the pixels start.
  PutLE(out, 54 + image, 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(pic.Width()), 4);
  PutLE(out, static_cast<std::uint32_t>(pic.Height()), 4);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  PutLE(out, 0, 4);
  PutLE(out, image, 4);
  out.append(16, '\0');  // resolution and colour counts
  // The height in the header is positive, which in a Windows bitmap means that the bottom row is
  // stored first.
  for (int y = pic.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < pic.Width(); ++x) {
      const Rgb c = pic.At(x, y);
      out += static_cast<char>(c.blue);
      out += static_cast<char>(c.green);
      out += static_cast<char>(c.red);
      out += static_cast<char>(alpha);
    }
  }
  return out;
}

// Two pixels take 6 bytes, padded to 8, so two rows make 16 bytes of pixels and 54 + 16 gives the
// file size of 70. The whole file is compared, so any change to a header field shows up here.
TEST(EncodeBmp24Test, WritesABottomUpBitmapWithPaddedRows) {
  const std::string bmp = EncodeBmp24(*PictureFromRows({"R.", "#B"}));
  const std::vector<std::uint8_t> expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0,       // info
      24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0xFF, 0, 0, 0, 0,              // bottom row:
                                           // black, blue,
                                           // padding
      0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,  // top row: red, white, padding
  };
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin(), bmp.end()), expected);
}

TEST(EncodeBmp24Test, DecodesBackToTheSamePixels) {
  // Widths 1 to 4 need 1, 2, 3 and 0 bytes of padding, so each possible row remainder is met; 5
  // and 6 repeat the first two.
  for (int width = 1; width <= 6; ++width) {
    for (int height = 1; height <= 3; ++height) {
      const PicturePtr pic = PictureFrom(width, height, [](int x, int y) {
        // Each channel follows a different formula, so swapped channels or flipped rows would not
        // go unnoticed. The largest value is 40 * 5 + 1 = 201, which still fits in a byte.
        return Rgb{static_cast<std::uint8_t>(40 * x + 1), static_cast<std::uint8_t>(70 * y + 2),
                   static_cast<std::uint8_t>(x * y + 3)};
      });
      const PicturePtr back = DecodePictureFile(EncodeBmp24(*pic), "round trip");
      ASSERT_EQ(back->Width(), width);
      ASSERT_EQ(back->Height(), height);
      EXPECT_EQ(back->Pixels(), pic->Pixels()) << width << " x " << height;
    }
  }
}

// No other colour within four pixels.
bool AwayFromEdges(const Picture& pic, int x, int y) {
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      // Positions outside the picture are passed over, so the picture's own border does not count
      // as a colour edge.
      if (nx < 0 || ny < 0 || nx >= pic.Width() || ny >= pic.Height()) continue;
      if (!(pic.At(nx, ny) == pic.At(x, y))) return false;
    }
  }
  return true;
}

// Blocks aligned to JPEG's 16-pixel units, so that colours do not bleed.
PicturePtr JpegBlocks() {
  // A red column 16 pixels wide stands on the left; to its right lies blue in the upper 16 rows
  // and near-white in the lower 16. Both boundaries fall on multiples of 16.
  return PictureFrom(48, 32, [](int x, int y) {
    return x < 16 ? Rgb{200, 30, 30} : (y < 16 ? Rgb{20, 40, 220} : Rgb{250, 250, 250});
  });
}

// `loaded` has the size and pixels of `expected`, each colour within `tolerance`; a lossy
// picture (tolerance above 0) is compared only away from colour edges, which JPEG blurs.
void ExpectPixels(const Picture& loaded, const Picture& expected, int tolerance) {
  // The sizes are checked first so that the At calls below stay inside both pictures. A failed
  // ASSERT leaves only this helper, and the calling test carries on with its next case.
  ASSERT_EQ(loaded.Width(), expected.Width());
  ASSERT_EQ(loaded.Height(), expected.Height());
  for (int y = 0; y < loaded.Height(); ++y) {
    for (int x = 0; x < loaded.Width(); ++x) {
      // In JpegBlocks the red column is compared for x 0 to 11 only, since x 12 plus 4 reaches the
      // next colour at 16. A picture of one colour is compared in full.
      if (tolerance > 0 && !AwayFromEdges(expected, x, y)) continue;
      const Rgb a = loaded.At(x, y);
      const Rgb b = expected.At(x, y);
      ASSERT_LE(std::abs(a.red - b.red), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(a.green - b.green), tolerance) << x << "," << y;
      ASSERT_LE(std::abs(a.blue - b.blue), tolerance) << x << "," << y;
    }
  }
}

class PictureFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(PictureFileTest, SavedBitmapsOpenInOtherPrograms) {
  const PicturePtr pic = PictureFromRows({"R.#BG", "SgoR1", "#####"});
  const std::string path = folder_.File("saved picture.bmp");
  SavePictureFile(path, *pic, SystemFileWrite());
  // This check comes before the skip, so it runs even without the tools. It also means that
  // whatever the tools read below is exactly what EncodeBmp24 produced.
  ASSERT_EQ(ReadFileBytes(path), EncodeBmp24(*pic));

  if (!ToolInstalled("identify") || !ToolInstalled("bmptopnm")) {
    GTEST_SKIP() << "ImageMagick's identify or netpbm's bmptopnm is not installed (Debian "
                    "packages imagemagick, netpbm); the check that other programs read our "
                    "bitmaps is skipped";
  }
  const std::string info = folder_.File("identify.txt");
  // The result goes through a file because only the command's exit status is compared here. The
  // path contains a space, so it has to be quoted for the shell.
  ASSERT_EQ(RunCommand("identify -format '%w %h %m' " + ShellQuoted(path) + " > " +
                       ShellQuoted(info) + " 2>/dev/null"),
            0);
  // ImageMagick names a bitmap with the BITMAPINFOHEADER "BMP3".
  EXPECT_EQ(ReadFileBytes(info), "5 3 BMP3");

  const std::string pnm = folder_.File("out.pnm");
  ASSERT_EQ(RunCommand("bmptopnm " + ShellQuoted(path) + " > " + ShellQuoted(pnm) + " 2>/dev/null"),
            0);
  const testing::PnmImage image = ParsePnm(ReadFileBytes(pnm));
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.At(x, y), pic->At(x, y)) << x << "," << y;
  }
}

TEST_F(PictureFileTest, SavingReplacesAnExistingFile) {
  const std::string path = folder_.File("pic.bmp");
  // The old content is far longer than the 58 bytes of a one-pixel bitmap and has no valid header,
  // so the load succeeds only if the new bytes took its place.
  WriteFileBytes(path, std::string(5000, 'x'));
  SavePictureFile(path, *PictureFromRows({"#"}), SystemFileWrite());
  EXPECT_EQ(RowsOf(*LoadPictureFile(path)), std::vector<std::string>{"#"});
}

TEST_F(PictureFileTest, LoadsHandMadeThirtyTwoBitBitmaps) {
  const PicturePtr pic = PictureFromRows({"RGB.", "#Sgo"});
  for (std::uint8_t alpha : {0, 255}) {  // an all-zero alpha channel means "unused"
    const std::string path = folder_.File("32.bmp");
    // Both passes write to the same path, so the second also replaces the first file.
    WriteFileBytes(path, Bmp32(*pic, alpha));
    EXPECT_EQ(LoadPictureFile(path)->Pixels(), pic->Pixels()) << "alpha " << int(alpha);
  }
}

// Files made by netpbm from a PPM of ours: every format and bitmap depth the program reads.
TEST_F(PictureFileTest, LoadsBitmapsPngGifAndJpegFiles) {
  if (!ToolInstalled("ppmtobmp") || !ToolInstalled("pnmtopng") || !ToolInstalled("pamtogif") ||
      !ToolInstalled("pnmtojpeg")) {
    GTEST_SKIP() << "netpbm's ppmtobmp, pnmtopng, pamtogif or pnmtojpeg is not installed "
                    "(Debian package netpbm); loading files of other programs is skipped";
  }
  // This picture has only black and white so that it fits one bit a pixel, and its width of 9 runs
  // one pixel into a second byte.
  const PicturePtr two = PictureFromRows({"#..#.#...", ".##.#.###", "#########"});
  // Nine different letters give at most nine colours, which fits the 16 that a 4-bit bitmap can
  // hold.
  const PicturePtr few = PictureFromRows({"RGB.#", "#.BGR", "oSg1."});
  const PicturePtr big = JpegBlocks();
  struct Case {
    const char* command;
    PicturePtr pic;
    int tolerance;  // JPEG is lossy
  };
  const Case cases[] = {
      {"ppmtobmp -bpp 1", two, 0},         {"ppmtobmp -bpp 4", few, 0}, {"ppmtobmp -bpp 8", few, 0},
      {"ppmtobmp -bpp 24", few, 0},        {"pnmtopng", few, 0},        {"pamtogif", few, 0},
      {"pnmtojpeg -quality 100", big, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string ppm = folder_.File("in.ppm");
    // The name has no extension, so the format has to be recognised from the bytes. Both files are
    // overwritten for each case.
    const std::string file = folder_.File("picture file");
    WriteFileBytes(ppm, testing::ToPpm(*c.pic));
    ASSERT_EQ(RunCommand(std::string(c.command) + " " + ShellQuoted(ppm) + " > " +
                         ShellQuoted(file) + " 2>/dev/null"),
              0);
    ExpectPixels(*LoadPictureFile(file), *c.pic, c.tolerance);
  }
}

// The same kinds of file, made once by netpbm (tests/fixtures/pictures/make_pictures.sh)
// and committed: loaded on every platform, on Windows by the decoders only it uses.
TEST_F(PictureFileTest, LoadsCommittedFilesOfOtherPrograms) {
  // The macro must expand to a string literal, because it is joined to the next literal at compile
  // time.
  const std::string pictures = QM_FIXTURES_DIR "/pictures/";
  const PicturePtr two = PictureFromRows({"#..#.#...", ".##.#.###", "#########"});
  const PicturePtr few = PictureFromRows({"RGB.#", "#.BGR", "oSg1."});
  const struct {
    const char* file;
    PicturePtr pic;
    int tolerance;
  } cases[] = {
      {"two-1bit.bmp", two, 0},
      {"few-4bit.bmp", few, 0},
      {"few-8bit.bmp", few, 0},
      {"few-24bit.bmp", few, 0},
      {"few.png", few, 0},
      {"few.gif", few, 0},
      {"clear.png", PictureFromRows({".R.", "B.G"}), 0},  // black made transparent: white
      {"blocks.jpg", JpegBlocks(), 12},
      {"grey.png",
       PictureFrom(16, 16,
                   [](int, int) {
                     return Rgb{128, 128, 128};
                   }),
       0},
      {"grey.jpg",
       PictureFrom(16, 16,
                   [](int, int) {
                     return Rgb{128, 128, 128};
                   }),
       2},
  };
  // The grey pictures have no colour edges, so each of their pixels is compared, with 2 levels of
  // slack for the JPEG and none for the PNG.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ExpectPixels(*LoadPictureFile(pictures + c.file), *c.pic, c.tolerance);
  }
}

TEST_F(PictureFileTest, TransparentPixelsAreLaidOverWhite) {
  if (!ToolInstalled("pnmtopng")) {
    GTEST_SKIP() << "netpbm's pnmtopng is not installed (Debian package netpbm)";
  }
  const std::string ppm = folder_.File("in.ppm");
  const std::string png = folder_.File("clear.png");
  WriteFileBytes(ppm, testing::ToPpm(*PictureFromRows({"#R#", "B#G"})));
  ASSERT_EQ(RunCommand("pnmtopng -transparent =black " + ShellQuoted(ppm) + " > " +
                       ShellQuoted(png) + " 2>/dev/null"),
            0);
  // The expected rows match the source except that each black pixel, made transparent by pnmtopng,
  // now shows white.
  EXPECT_EQ(RowsOf(*LoadPictureFile(png)), (std::vector<std::string>{".R.", "B.G"}));
}

// 16-bit PNG pictures, with and without an alpha channel, read as their 8-bit values: the
// high byte of each sample, transparent pixels white.
TEST_F(PictureFileTest, SixteenBitPngReadsAsItsEightBitColours) {
  if (!ToolInstalled("pnmtopng")) {
    GTEST_SKIP() << "netpbm's pnmtopng is not installed (Debian package netpbm)";
  }
  // Samples 0x0000, 0x4000, 0x8000, 0xC0FF and 0xFFFF: 0, 64, 128, 192 and 255.
  const std::uint16_t samples[] = {0x0000, 0x4000, 0x8000, 0xC0FF, 0xFFFF};
  std::string ppm = "P6\n5 1\n65535\n";
  std::string mask = "P5\n5 1\n65535\n";
  for (int x = 0; x < 5; ++x) {
    for (int c = 0; c < 3; ++c) {
      // Each pixel starts one sample further on, so its three channels differ: pixel 0 is 0, 64,
      // 128 and pixel 3 is 192, 255, 0. Channels in the wrong order would show.
      const std::uint16_t v = samples[(x + c) % 5];
      // With a maximum of 65535 a PNM sample takes two bytes, the high one first.
      ppm += {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
    }
    // The middle pixel fully transparent, the others opaque.
    const char alpha = x == 2 ? '\0' : '\xFF';
    // The mask is 16 bits deep too, so the byte is written twice to give 0x0000 or 0xFFFF.
    mask += {alpha, alpha};
  }
  WriteFileBytes(folder_.File("deep.ppm"), ppm);
  WriteFileBytes(folder_.File("alpha.pgm"), mask);
  const std::string opaque = folder_.File("opaque.png");
  const std::string clear = folder_.File("clear.png");
  ASSERT_EQ(RunCommand("pnmtopng " + ShellQuoted(folder_.File("deep.ppm")) + " > " +
                       ShellQuoted(opaque) + " 2>/dev/null"),
            0);
  ASSERT_EQ(RunCommand("pnmtopng -alpha=" + ShellQuoted(folder_.File("alpha.pgm")) + " " +
                       ShellQuoted(folder_.File("deep.ppm")) + " > " + ShellQuoted(clear) +
                       " 2>/dev/null"),
            0);
  const std::uint8_t eight[] = {0, 64, 128, 192, 255};
  for (const bool with_alpha : {false, true}) {
    SCOPED_TRACE(with_alpha ? "with alpha" : "opaque");
    const PicturePtr pic = LoadPictureFile(with_alpha ? clear : opaque);
    ASSERT_EQ(pic->Width(), 5);
    for (int x = 0; x < 5; ++x) {
      // Pixel 2 is white only in the file with the mask; in the opaque one it keeps 128, 192, 255.
      const Rgb expected = with_alpha && x == 2
                               ? Rgb{255, 255, 255}
                               : Rgb{eight[x % 5], eight[(x + 1) % 5], eight[(x + 2) % 5]};
      EXPECT_EQ(pic->At(x, 0), expected) << "pixel " << x;
    }
  }
}

// One damaged file: the name it is saved under, its content, and a phrase that the error
// description must contain.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* words;
};

TEST_F(PictureFileTest, UnreadableFilesGiveNumberedErrorsNamingTheFile) {
  // The complete bitmap takes 78 bytes. Its first 20 hold the file header and only 6 bytes of the
  // info header, so the "BM" mark alone must not be enough to pass.
  const std::string full = EncodeBmp24(*PictureFromRows({"R.#", "#.R"}));
  const BadFile cases[] = {
      {"empty.bmp", "", "empty"},
      {"text.bmp", "This is not a picture at all.\r\n", "not a picture file"},
      {"header only.bmp", full.substr(0, 20), "not a picture file"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.File(c.name);
    WriteFileBytes(path, c.bytes);
    try {
      LoadPictureFile(path);
      // Reached only when nothing was thrown. It records the failure without ending the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), kInvalidPictureError);
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(c.words), std::string::npos) << e.Description();
    }
  }
}

TEST_F(PictureFileTest, PicturesAboveSixteenMillionPixelsAreRefusedBeforeDecoding) {
  // The header claims 5000 x 4000 pixels; only one pixel's bytes follow.
  std::string bmp = Bmp32(*PictureFromRows({"#"}), 255);
  // Width sits at offset 18, after the 14-byte file header and the 4-byte size field, and height
  // follows at 22. 5000 is 0x1388, stored as 88 13 00 00. The length 4 is passed explicitly
  // because the string would otherwise end at the first zero byte.
  bmp.replace(18, 4, std::string("\x88\x13\x00\x00", 4));  // width 5000
  bmp.replace(22, 4, std::string("\xA0\x0F\x00\x00", 4));  // height 4000
  const std::string path = folder_.File("huge.bmp");
  WriteFileBytes(path, bmp);
  try {
    LoadPictureFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), kInvalidPictureError);
    // The message has to quote the size claimed by the header, 20 million pixels in all, and the
    // limit it exceeds.
    EXPECT_NE(e.Description().find("5000 x 4000"), std::string::npos) << e.Description();
    EXPECT_NE(e.Description().find("16 million"), std::string::npos) << e.Description();
  }
}

TEST_F(PictureFileTest, AMissingFileIsFileNotFound) {
  try {
    LoadPictureFile(folder_.File("no such picture.bmp"));
    ADD_FAILURE() << "loaded";
  } catch (const QmError& e) {
    // A missing file has its own error number, separate from the one for content that cannot be
    // read as a picture.
    EXPECT_EQ(e.Number(), err::kFileNotFound);
  }
}

// Every cut of a valid file loads or raises a numbered error; never a fault.
TEST_F(PictureFileTest, TruncatedFilesLoadOrRaiseNumberedErrors) {
  const std::string full = EncodeBmp24(*PictureFromRows({"R.#B", "#.RG", "SSSS"}));
  // The file has 54 bytes of headers and three 12-byte rows, 90 in all, so the cuts run from 0 to
  // 89 bytes and fall in the headers as well as in the pixels.
  for (std::size_t length = 0; length < full.size(); ++length) {
    try {
      const PicturePtr pic = DecodePictureFile(full.substr(0, length), "cut.bmp");
      // A cut file may still load, and then it must keep the width from its header. Its pixels are
      // not checked.
      EXPECT_EQ(pic->Width(), 4);
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), kInvalidPictureError) << "length " << length;
    }
  }
}

}  // namespace
}  // namespace quillmate
