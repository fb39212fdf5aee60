// Hostile and damaged database files: what the reader refuses, and that it refuses them
// with its numbered error instead of crashing or taking memory the file does not justify.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bitmap/palm_palette.h"
#include "model/qm_field.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

using testing_pdb::BuildPdb;
using testing_pdb::Bytes;
using testing_pdb::ErrorOf;
using testing_pdb::Hex;
using testing_pdb::TempFolder;
using testing_pdb::TestRecord;

class HostileInputTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

// A Palm bitmap header of the given size and pixel size, without pixel rows.
Bytes BitmapHeader(std::uint16_t width, std::uint16_t height, std::uint8_t pixel_size) {
  Bytes header(16, 0);
  header[0] = static_cast<std::uint8_t>(width >> 8);
  header[1] = static_cast<std::uint8_t>(width);
  header[2] = static_cast<std::uint8_t>(height >> 8);
  header[3] = static_cast<std::uint8_t>(height);
  header[8] = pixel_size;
  header[9] = 1;
  return header;
}

// Each 16-byte header asks for a 512 x 512 picture (768 KiB); a file of a few kilobytes
// with many of them asked for hundreds of megabytes (with 4096 x 4096, gigabytes) before
// the reader kept count of picture sizes. Four fit the budget of a million pixels plus 8
// per byte of this 6878-byte file; the fifth is refused.
TEST_F(HostileInputTest, ManyHugePictureHeadersAreRefusedBeforeTheyTakeTheMemory) {
  std::vector<TestRecord> records(200, TestRecord{{"SIGN", kDINK, BitmapHeader(512, 512, 16)}});
  const Bytes file = BuildPdb(records);
  ASSERT_EQ(file.size(), 6878u);
  qmDatabase db;
  const auto error = ErrorOf([&] { db.ReadDatabaseBytes(file, "big.pdb"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 3);
  EXPECT_EQ(error->Source(), "VUVEVEZ40");
  EXPECT_EQ(error->Description(),
            "The database big.pdb is damaged: record 5, field 1: its picture of 512 x 512 "
            "pixels takes the pictures past what the file can hold.");
  EXPECT_EQ(db.Records.Count(), 4);
}

// Pictures whose rows hold their pixels are never refused, however many there are, and a
// header-only picture of a million pixels still reads; one pixel more is refused.
TEST_F(HostileInputTest, PicturesTheFileReallyHoldsAllRead) {
  // 160 x 160 at 1 bit per pixel: 20 bytes per row.
  Bytes bitmap = BitmapHeader(160, 160, 1);
  bitmap[5] = 20;
  bitmap.resize(16 + 20 * 160, 0x5A);
  std::vector<TestRecord> records(40, TestRecord{{"SIGN", kDINK, bitmap}});
  records.push_back({{"HUGE", kDINK, BitmapHeader(1024, 1024, 16)}});
  const Bytes file = BuildPdb(records);
  // The budget: a million pixels, plus 8 per file byte, less the 40 real pictures.
  const auto spare = static_cast<std::uint16_t>((8 * file.size() - 40 * 160 * 160) / 1024);
  {
    qmDatabase db;
    db.ReadDatabaseBytes(file, "many.pdb");
    ASSERT_EQ(db.Records.Count(), 41);
    EXPECT_EQ(db.Records.Item(Variant(41))->Fields.Item(Variant(1))->Value.ToPicture()->Width(),
              1024);
  }
  records.back() = {{"HUGE", kDINK, BitmapHeader(1024, 1024 + spare + 1, 16)}};
  qmDatabase db;
  const auto error = ErrorOf([&] { db.ReadDatabaseBytes(BuildPdb(records), "many.pdb"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->Description().find("record 41, field 1: its picture of 1024 x"),
            std::string::npos)
      << error->Description();
}

// A file with every type, odd sizes and a picture, written to disk and cut at every length:
// each cut file is refused with the reader's error naming it, except a cut that only drops
// the padding byte after the last field, which reads as the whole file does.
TEST_F(HostileInputTest, EveryTruncationOfADatabaseOnDiskGivesAClearError) {
  Bytes bitmap = BitmapHeader(3, 2, 8);
  bitmap[5] = 3;
  for (std::uint8_t b : {0x00, 0x7D, 0xE6, 0x10, 0x20, 0x30}) bitmap.push_back(b);
  const Bytes whole = BuildPdb({
      {{"NAME", kAlphaNumeric, Hex("61 62 00")},
       {"FLAG", kBoolean, Hex("FF FF")},
       {"DATE", kDate, Hex("00 00 88 B8")},
       {"TIME", kTime, Hex("00 00 02 1C")}},
      {{"ICON", kDIcon, Hex("FF FE")},
       {"SIGN", kDINK, bitmap},
       {"ALRM", kAlarm, Hex("B6 75 79 3C")},
       {"NOTE", kAlphaNumeric, Hex("78 79 7A 00 31")}},
  });
  ASSERT_EQ(whole.size() % 2, 0u);  // the last field has odd size: its padding ends the file
  TempFolder folder;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string path = folder.File("cut" + std::to_string(length) + ".pdb");
    testing_pdb::WriteFileBytes(path, Bytes(whole.begin(), whole.begin() + length));
    qmDatabase db;
    const auto error = ErrorOf([&] { db.ReadDatabase(path); });
    if (length == whole.size() - 1) {
      ASSERT_FALSE(error.has_value()) << error->Description();
      ASSERT_EQ(db.Records.Count(), 2);
      EXPECT_EQ(db.Records.Item(Variant(2))
                    ->Fields.Item(Variant("NOTE"))
                    ->Value.ToText(RegionalSettings{}),
                "xyz1");
      continue;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 3);
    EXPECT_EQ(error->Source(), "VUVEVEZ40");
    EXPECT_EQ(error->Description().rfind("The database " + path + " is damaged: ", 0), 0u)
        << error->Description();
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace quillmate
