// Picture files the export run may be pointed at: odd, damaged or hostile ones decode to
// what they hold or raise the numbered "Invalid picture" error.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bitmap/bitmap_test_support.h"
#include "bitmap/picture_file.h"
#include "bitmap/pnm_header_check.h"
#include "util/error.h"
#ifndef QM_HAVE_SYSTEM_DECODERS
#include "bitmap/jpeg_huffman_check.h"
#include "bitmap/png_chunk_check.h"
#endif

namespace quillmate {
namespace {

// 16-bit PNM pictures (maximum value above 255) once read past stb_image's buffer when
// converted to RGB, and it reads their samples in the wrong byte order: they are refused.
TEST(HostilePictureTest, SixteenBitPnmIsRefusedNotOverread) {
  const std::string cases[] = {
      // The fuzzer's reproducer: a maximum of 256 makes the samples two bytes each.
      std::string("P6 3 2 256\n\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff\0\0\0\x80\x80\x80", 29),
      std::string("P5 2 1 65535\n\x12\x34\xab\xcd", 17),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 12));
    try {
      DecodePictureFile(bytes, "p.pnm");
      ADD_FAILURE() << "no error";
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), kInvalidPictureError);
      EXPECT_EQ(e.Description(),
                "Invalid picture: \"p.pnm\" is a 16-bit PNM picture, which the program cannot "
                "read");
    }
  }
}

// A PNM file cut short decodes black every time (stb_image copies nothing of a short
// pixel block), never with leftover memory contents.
TEST(HostilePictureTest, PixelsMissingFromACutPnmAreBlack) {
  const std::string cut = std::string("P6 4 4 255\n") + std::string(6, '\x7f');
  const PicturePtr pic = DecodePictureFile(cut, "cut.ppm");
  ASSERT_TRUE(pic);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pic->At(x, y), (Rgb{0, 0, 0})) << x << "," << y;
  }
}

TEST(HostilePictureTest, EveryChannelLayoutBecomesRgbOverWhite) {
  const struct {
    const char* name;
    std::string bytes;
    Rgb expected;
  } cases[] = {
      {"grey", std::string("P5 1 1 255\n\x40", 12), {0x40, 0x40, 0x40}},
      {"RGB", std::string("P6 1 1 255\n\x10\x20\x30", 14), {0x10, 0x20, 0x30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodePictureFile(c.bytes, "x")->At(0, 0), c.expected);
  }
}

TEST(HostilePictureTest, BadPictureBytesRaiseInvalidPictureNamingTheFile) {
  const struct {
    const char* name;
    std::string bytes;
    const char* words;
  } cases[] = {
      {"empty", "", "is empty"},
      {"text", "hello, world", "is not a picture file"},
      {"PNM maximum above 65535", "P6 1 1 70000\n\x01\x02\x03", "is not a picture file"},
      {"huge PNM", "P5 5000 5000 255\n", "16 million pixels"},
      {"PNM of zero width", "P5 0 3 255\n", "is 0 x 3 pixels, which is no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodePictureFile(c.bytes, "C:\\pics\\bad.bmp");
      ADD_FAILURE() << "no error";
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), kInvalidPictureError);
      EXPECT_NE(e.Description().find("\"C:\\pics\\bad.bmp\""), std::string::npos)
          << e.Description();
      EXPECT_NE(e.Description().find(c.words), std::string::npos) << e.Description();
    }
  }
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// The fuzzer's reproducer: a JPEG whose second Huffman table announces thousands of
// symbols. stb_image 2.27 wrote them past its 257-entry table, even when only asked the
// picture's size; where stb_image reads JPEG the file is refused before it does, and
// libjpeg-turbo refuses it itself.
TEST(HostilePictureTest, JpegWithAnOversizedHuffmanTableIsRefused) {
  const std::string jpeg = FromHex(
      "ffd8ffe000104a46370000000100000100010000ffdb004300100b0c0e0c0a100e0d0e12"
      "11101318281a181616183123251d283a333d3c3933383740485c4e4044574537384a6d51"
      "4e0000000000000071797064785c656763ffdb0043011112121815182f1a1a2f63423842"
      "636363636363636363636363636363636363636363636363636363636363636363636363"
      "636363636363636363636363ffc00011080002000303012200021101031101ffc4001500"
      "0101000000000000000000000000000000000003ffc4001c1000018d6038048e00740003"
      "c4445628628e9703773fffd9");
  try {
    DecodePictureFile(jpeg, "h.jpg");
    ADD_FAILURE() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), kInvalidPictureError);
#ifdef QM_HAVE_SYSTEM_DECODERS
    EXPECT_EQ(e.Description().rfind("Invalid picture: \"h.jpg\" is a damaged JPEG picture (", 0),
              0u)
        << e.Description();
#else
    EXPECT_EQ(e.Description(),
              "Invalid picture: \"h.jpg\" is a damaged JPEG picture (a Huffman table of more "
              "than 256 symbols)");
#endif
  }
  // The same table with counts that add up to 256 or less is left to the decoder, which
  // reports the damage its own way.
  std::string fair = jpeg;
  const std::size_t table = fair.rfind(FromHex("ffc4001c10")) + 5;
  for (std::size_t i = 0; i < 16; ++i) fair[table + i] = i == 0 ? '\x10' : '\0';
  EXPECT_THROW(DecodePictureFile(fair, "f.jpg"), QmError);
}

#ifndef QM_HAVE_SYSTEM_DECODERS
TEST(HostilePictureTest, NonJpegBytesAreNeverTakenForOversizedTables) {
  EXPECT_FALSE(JpegHasOversizedHuffmanTable(""));
  EXPECT_FALSE(JpegHasOversizedHuffmanTable(FromHex("ffc4001c10ffffffffffffffffffffffffffffffff")));
  // A DHT inside an APP segment's payload is data, not a table.
  EXPECT_FALSE(JpegHasOversizedHuffmanTable(
      FromHex("ffd8ffe10016ffc40013ffffffffffffffffffffffffffffffffffd9")));
  EXPECT_TRUE(
      JpegHasOversizedHuffmanTable(FromHex("ffd8ffc4001300ffffffffffffffffffffffffffffffffffd9")));
  // A DHT segment of length 3 holds only a class byte; stb_image reads the counts from
  // what follows it (the fuzzer's second reproducer).
  EXPECT_TRUE(JpegHasOversizedHuffmanTable(
      FromHex("ffd8ffc4000303012200021101031101ffc4001500010100000000ffd9")));
  // A table with a class above 1 stops stb_image before it reads any count.
  EXPECT_FALSE(
      JpegHasOversizedHuffmanTable(FromHex("ffd8ffc4001320ffffffffffffffffffffffffffffffffffd9")));
  // Fill bytes before the start of the image (the fuzzer's third reproducer began FF FF D8).
  EXPECT_TRUE(JpegHasOversizedHuffmanTable(
      FromHex("ffffffd8ffc4001300ffffffffffffffffffffffffffffffffffd9")));
  EXPECT_FALSE(JpegHasOversizedHuffmanTable(FromHex("ffffff")));
  // Junk between segments is skipped up to the next FF, as stb_image does.
  EXPECT_TRUE(JpegHasOversizedHuffmanTable(
      FromHex("ffd8123456ffc4001300ffffffffffffffffffffffffffffffffffd9")));
}
#endif

// The fuzzer's reproducer: a PNM width of 72 digits overflowed stb_image's int.
TEST(HostilePictureTest, PnmHeaderNumbersBeyondTheIntRangeAreRefused) {
  const std::string reproducer = "P5 " + std::string(70, '8') + "32  0\nP5 32  5\n\x01\x01";
  try {
    DecodePictureFile(reproducer, "n.pgm");
    ADD_FAILURE() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), kInvalidPictureError);
    EXPECT_EQ(e.Description(),
              "Invalid picture: \"n.pgm\" is a damaged PNM picture (a header number beyond "
              "2147483647)");
  }
  const struct {
    std::string bytes;
    bool overflows;
  } cases[] = {
      {"P6 2147483647 1 255\n", false},
      {"P6 2147483648 1 255\n", true},
      {"P5 1 # comment 99999999999\n 2147483648 255\n", true},
      {"P5 00000000000000000001 1 255\n", false},  // leading zeros keep the value small
      {"P5 1 1 99999999999", true},
      {"P3 99999999999 1 255\n", false},  // text PNM is not read at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PnmHeaderNumberOverflows(c.bytes), c.overflows) << c.bytes;
  }
}

// The fuzzer's reproducer: a 78-byte PNG whose IDAT chunk announces 1.2 GB. stb_image
// grew its buffer to that size before reading the chunk; where stb_image reads PNG the
// file is refused first, and libpng refuses it itself.
TEST(HostilePictureTest, PngDataChunkLongerThanTheFileIsRefusedBeforeAllocating) {
  const std::string png = FromHex(
      "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f1"
      "4d47cf077b4944415478b4633d000000000000000083ed8686060047cf077bd3"
      "fab24200000000"
      "49454e44ae426082");
  try {
    DecodePictureFile(png, "c.png");
    ADD_FAILURE() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), kInvalidPictureError);
#ifdef QM_HAVE_SYSTEM_DECODERS
    EXPECT_EQ(e.Description().rfind("Invalid picture: \"c.png\" is a damaged PNG picture (", 0), 0u)
        << e.Description();
#else
    EXPECT_EQ(e.Description(),
              "Invalid picture: \"c.png\" is a damaged PNG picture (a data chunk longer than "
              "the file)");
#endif
  }
#ifndef QM_HAVE_SYSTEM_DECODERS
  const std::string header =
      FromHex("89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d");
  EXPECT_TRUE(PngDataChunkLongerThanFile(header + FromHex("00000005") + "IDAT" + "1234"));
  EXPECT_FALSE(PngDataChunkLongerThanFile(header + FromHex("00000004") + "IDAT" + "1234"));
  // A long chunk of another type is skipped by stb_image, not read into a buffer.
  EXPECT_FALSE(PngDataChunkLongerThanFile(header + FromHex("7fffffff") + "tEXt" + "12"));
  EXPECT_FALSE(PngDataChunkLongerThanFile("GIF89a"));
#endif
}

// The fuzzer's reproducer: a PNG whose first image data chunk is empty made stb_image copy
// zero bytes to a null buffer (undefined behaviour the sanitizer build stops on). Such a
// PNG is valid and decodes.
TEST(HostilePictureTest, PngWithAnEmptyFirstDataChunkDecodes) {
  const std::string header =
      FromHex("89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b55");
  const std::string empty_chunk = FromHex("00000000") + "IDAT" + FromHex("35af061e");
  const std::string pixels = FromHex("0000000a") + "IDAT" + FromHex("789c63f8000000f200f19cf11de6");
  const std::string end = FromHex("00000000") + "IEND" + FromHex("ae426082");
  const PicturePtr pic = DecodePictureFile(header + empty_chunk + pixels + end, "e.png");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Width(), 1);
  EXPECT_EQ(pic->At(0, 0), (Rgb{0xf0, 0xf0, 0xf0}));
}

// PNG and JPEG headers may announce any size: it is refused before pixels are allocated,
// and a grey JPEG reads as grey RGB.
TEST(HostilePictureTest, PngAndJpegSizesAreCheckedBeforeDecoding) {
  // 16 x 16 pixels of grey 0x80, made by netpbm (tests/fixtures/pictures/make_pictures.sh).
  const std::string pictures = QM_FIXTURES_DIR "/pictures/";
  const std::string jpeg = testing::ReadFileBytes(pictures + "grey.jpg");
  const std::string png = testing::ReadFileBytes(pictures + "grey.png");
  const PicturePtr grey = DecodePictureFile(jpeg, "g.jpg");
  ASSERT_EQ(grey->Width(), 16);
  const Rgb centre = grey->At(8, 8);
  EXPECT_NEAR(centre.red, 0x80, 2);
  EXPECT_EQ(centre.red, centre.green);
  EXPECT_EQ(centre.green, centre.blue);

  // 5000 x 5000 written into the JPEG's frame header (after the SOF0 marker, its length
  // and precision) and into the PNG's IHDR (whose checksum then no longer fits: libpng
  // refuses that as damage, before any size is taken; stb_image reads no checksums and
  // refuses the size).
  std::string huge_jpeg = jpeg;
  const std::size_t frame = huge_jpeg.find("\xff\xc0");
  ASSERT_NE(frame, std::string::npos);
  for (const std::size_t at : {frame + 5, frame + 7}) {
    huge_jpeg[at] = '\x13';
    huge_jpeg[at + 1] = '\x88';
  }
  std::string huge_png = png;
  for (const std::size_t at : {std::size_t{18}, std::size_t{22}}) {
    huge_png[at] = '\x13';
    huge_png[at + 1] = '\x88';
  }
  const struct {
    std::string name;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"h.jpg", huge_jpeg, "is 5000 x 5000 pixels; pictures of more than 16 million pixels"},
#ifdef QM_HAVE_SYSTEM_DECODERS
      {"h.png", huge_png, "is a damaged PNG picture ("},
      {"t.jpg", jpeg.substr(0, 20), "is a damaged JPEG picture ("},
      {"t.png", png.substr(0, 40), "is a damaged PNG picture ("},
#else
      // stb_image does not tell a cut-off file from one of no known kind.
      {"h.png", huge_png, "is 5000 x 5000 pixels; pictures of more than 16 million pixels"},
      {"t.jpg", jpeg.substr(0, 20),
       "is not a picture file the program can read (unknown image type)"},
      {"t.png", png.substr(0, 40),
       "is not a picture file the program can read (unknown image type)"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodePictureFile(c.bytes, c.name);
      ADD_FAILURE() << "no error";
    } catch (const QmError& e) {
      EXPECT_EQ(e.Number(), kInvalidPictureError);
      EXPECT_NE(e.Description().find(c.says), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find("\"" + c.name + "\""), std::string::npos) << e.Description();
    }
  }
}

}  // namespace
}  // namespace quillmate
