/*
 * Writes databases and reads them back to check that values and bytes survive the trip. One test
 * builds two records from a table of values, saves them to a temporary file through one QLMT and
 * opens that file with another, comparing each field with what the table says the reader gives.
 * The other starts from hand-made bytes, loads them and streams them out again, comparing the two
 * images byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "bitmap/palm_palette.h"
#include "model/qm_field.h"
#include "pdb/qlmt.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

class RoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

// One field to write. The value read back differs from the one written where storing converts it:
// text becomes a date or a number, and a time loses its seconds.
struct FieldSpec {
  const char* name;
  std::int32_t code;
  Variant value;
  std::int16_t depth;
  Variant read_back;  // what the reader gives for the written value
};

TEST_F(RoundTripTest, EveryFieldTypeWrittenAndReadBack) {
  // Palette colours survive 8-bit encoding exactly; black and white survive 1-bit.
  const PicturePtr colour = testing_pdb::MakePicture(
      7, 5, {{0xFF, 0x00, 0x00}, {0x33, 0x66, 0x99}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xCC}});
  // 17 pixels at one bit each need 3 bytes with a single bit used in the last, so the padding of a
  // row is covered too.
  const PicturePtr mono = testing_pdb::MakePicture(17, 3, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}});
  // The second record gives text in place of dates and numbers, and has its fields in another
  // order. 12/31/1903 comes back as 1461, one day before 1904-01-01 (1462), so a stored day count
  // may be negative. 11:59:59 PM comes back as 23:59, since a time keeps just hours and minutes.
  const std::vector<std::vector<FieldSpec>> records = {
      {
          {"NAME", kAlphaNumeric, Variant("Smith, \"J\"\xC3\xA9"), 8,
           Variant("Smith, \"J\"\xC3\xA9")},
          {"FLAG", kBoolean, Variant(true), 8, Variant(true)},
          {"BORN", kDate, Variant::Date(DateSerial(1975, 6, 30)), 8,
           Variant::Date(DateSerial(1975, 6, 30))},
          {"WAKE", kTime, Variant::Date(TimeSerial(6, 45)), 8, Variant::Date(TimeSerial(6, 45))},
          {"ICON", kDIcon, Variant(std::int16_t{-7}), 8, Variant(std::int16_t{-7})},
          {"PIC8", kDINK, Variant(colour), 8, Variant(colour)},
          {"PIC1", kDINK, Variant(mono), 1, Variant(mono)},
          {"ALRM", kAlarm, Variant::Date(DateSerial(2003, 2, 1) + TimeSerial(8, 30, 15)), 8,
           Variant::Date(DateSerial(2003, 2, 1) + TimeSerial(8, 30, 15))},
      },
      {
          {"ALRM", kAlarm, Variant("1/1/2001"), 8, Variant::Date(36892)},
          {"NAME", kAlphaNumeric, Variant("x"), 8, Variant("x")},
          {"BORN", kDate, Variant("12/31/1903"), 8, Variant::Date(1461)},
          {"ICON", kDIcon, Variant("12"), 8, Variant(std::int16_t{12})},
          {"WAKE", kTime, Variant("11:59:59 PM"), 8, Variant::Date(TimeSerial(23, 59))},
      },
  };

  testing_pdb::TempFolder folder;
  const std::string path = folder.File("all.pdb");
  {
    QLMT qlmt;
    const auto db = qlmt.NewDatabase();
    db->SetName("Every type");
    db->DataType = "DATA";
    db->SetCreator("QMte");
    db->Version = 2;
    for (const auto& specs : records) {
      auto record = std::make_shared<qmRecord>();
      for (const FieldSpec& s : specs) {
        const qmFieldPtr field = record->Fields.Add(s.name, s.code);
        field->Value = s.value;
        field->Depth = s.depth;
      }
      db->Records.AddRecord(record);
    }
    db->SaveDatabase(path);
  }

  QLMT qlmt;
  const auto back = qlmt.OpenDatabase(path);
  EXPECT_EQ(back->Name(), "Every type");
  EXPECT_EQ(back->DataType, "DATA");
  EXPECT_EQ(back->Creator(), "QMte");
  EXPECT_EQ(back->Version, 2);
  EXPECT_EQ(back->Mods, 1);
  ASSERT_EQ(back->Records.Count(), 2);
  for (std::size_t r = 0; r < records.size(); ++r) {
    const qmRecord& record = *back->Records.Item(Variant(static_cast<int>(r + 1)));
    ASSERT_EQ(record.Fields.Count(), static_cast<std::int32_t>(records[r].size()));
    for (std::size_t f = 0; f < records[r].size(); ++f) {
      const FieldSpec& s = records[r][f];
      SCOPED_TRACE(std::to_string(r + 1) + " " + s.name);
      const qmField& field = *record.Fields.Item(Variant(static_cast<int>(f + 1)));
      EXPECT_EQ(field.Name, s.name);
      EXPECT_EQ(field.Code, s.code);
      if (s.code == kDINK) {
        ASSERT_TRUE(field.Value.HoldsPicture());
        const PicturePtr expected = s.read_back.ToPicture();
        EXPECT_EQ(field.Value.ToPicture()->Width(), expected->Width());
        EXPECT_EQ(field.Value.ToPicture()->Height(), expected->Height());
        EXPECT_EQ(field.Value.ToPicture()->Pixels(), expected->Pixels());
        EXPECT_EQ(field.Depth, s.depth);
      } else if (s.read_back.IsDateValue()) {
        ASSERT_TRUE(field.Value.IsDateValue());
        // Dates are fractions of a day in floating point, so they may differ by up to half a
        // second, which is 0.5 / 86400 of a day.
        EXPECT_NEAR(field.Value.ToDate(RegionalSettings{}), s.read_back.ToDate(RegionalSettings{}),
                    0.5 / 86400);
      } else {
        EXPECT_TRUE(field.Value == s.read_back) << field.Value.ToText(RegionalSettings{});
      }
    }
  }
  // The structure is the union of the records' fields in order of first appearance.
  EXPECT_EQ(back->Structure().Count(), 8);
}

TEST_F(RoundTripTest, ReadWriteReadGivesTheSameBytesButForHeaderCounters) {
  // NAME is 3 bytes, so its pad byte has to come back as well, and the name DAY ends in a blank
  // that must not be trimmed.
  const testing_pdb::Bytes original = testing_pdb::BuildPdb({
      {{"NAME", kAlphaNumeric, testing_pdb::Hex("61 62 00")},
       {"WHEN", kAlarm, testing_pdb::Hex("B6 75 79 3C")}},
      {{"DAY ", kDate, testing_pdb::Hex("00 00 8A 66")},
       {"ICON", kDIcon, testing_pdb::Hex("00 09")}},
  });
  qmDatabase db;
  db.ReadDatabaseBytes(original, "o.pdb");
  testing_pdb::Bytes again = db.SaveDatabaseByteStream();
  ASSERT_EQ(again.size(), original.size());
  // Only the modification number (+1), the seed and the unique IDs may differ.
  for (std::size_t i = 0; i < original.size(); ++i) {
    // Record entries start at byte 78 and take 8 bytes each: a 4-byte offset, an attribute byte
    // and a 3-byte ID. Their second halves are bytes 82 to 85 and 90 to 93, so these ranges fit
    // exactly two records.
    const bool counter =
        (i >= 48 && i < 52) || (i >= 68 && i < 72) || (i >= 82 && i < 86) || (i >= 90 && i < 94);
    if (!counter) {
      EXPECT_EQ(again[i], original[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(again[51], original[51] + 1);
}

}  // namespace
}  // namespace quillmate
