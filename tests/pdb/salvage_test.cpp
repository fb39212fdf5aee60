// Salvaging with the format layer's reader: a whole database hands out exactly what the
// strict reader gives; a damaged one hands out every other record unchanged, with its
// index, and tells each damaged place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "format/field_data.h"
#include "format/pdb_reader.h"
#include "model/qm_field.h"
#include "pdb/qlmt.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/error.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

using testing_pdb::Bytes;
using testing_pdb::ErrorOf;

// Each field of a record as text, pictures by their pixels.
using RecordText = std::vector<std::string>;

// Gives each field as name=code:value, such as PICT=5: followed by the pixel bytes in decimal,
// each with a comma. The overload for FieldView must build the same string, since the tests
// compare the two.
RecordText TextOf(const qmRecord& record) {
  RecordText text;
  for (const qmFieldPtr& field : record.Fields) {
    std::string value = std::string(field->Name.View()) + "=" + std::to_string(field->Code) + ":";
    if (field->Value.HoldsPicture()) {
      for (const std::uint8_t byte : field->Value.ToPicture()->Pixels()) {
        value += std::to_string(byte) + ",";
      }
    } else {
      value += field->TextValue(RegionalSettings{});
    }
    text.push_back(value);
  }
  return text;
}

// Each NAME is 8 characters and a zero, padded to 10 bytes, so BORN lies 10 bytes into a record's
// data and PICT 14. The damage done further down counts on that, and a name of another length
// would break it. Odd records have 3 fields, even ones 2.
Bytes NineRecords() {
  const PicturePtr picture =
      testing_pdb::MakePicture(6, 3, {{0xFF, 0x00, 0x00}, {0x33, 0x66, 0x99}, {0, 0, 0}});
  QLMT qlmt;
  const auto db = qlmt.NewDatabase();
  db->SetName("Nine");
  db->DataType = "DATA";
  db->SetCreator("QMte");
  for (int i = 1; i <= 9; ++i) {
    auto record = std::make_shared<qmRecord>();
    record->Fields.Add("NAME", kAlphaNumeric)->Value = Variant("record " + std::to_string(i));
    record->Fields.Add("BORN", kDate)->Value = Variant::Date(20000 + i);
    if (i % 2 == 1) record->Fields.Add("PICT", kDINK)->Value = Variant(picture);
    db->Records.AddRecord(record);
  }
  return db->SaveDatabaseByteStream();
}

// A record the reader leaves out has no key in the map, so the others keep the indexes they have
// in the file.
struct Salvaged {
  std::int32_t count = -1;
  std::map<std::int32_t, RecordText> records;
  std::vector<ReadDamage> damage;
};

// Each field of a record the reader hands out, as TextOf gives it for the decoded record:
// a picture that cannot be decoded leaves its field empty.
RecordText TextOf(std::span<const FieldView> fields, const CodePage& code_page) {
  RecordText text;
  for (const FieldView& field : fields) {
    std::string value = *field.name + "=" + std::to_string(field.code) + ":";
    if (field.code == kDINK) {
      // A picture marked as damaged cannot be decoded and must not reach DecodePalmBitmap; an
      // empty one has nothing to decode. Both leave the text ending at the colon.
      if (field.size > 0 && !field.picture_damaged) {
        const DecodedBitmap decoded = DecodePalmBitmap(field.data);
        for (const std::uint8_t byte : decoded.picture->Pixels()) {
          value += std::to_string(byte) + ",";
        }
      }
    } else {
      std::string shown;
      pdb::FieldTextInto(field.code, field.data, Settings{code_page, {}}, shown);
      value += shown;
    }
    text.push_back(value);
  }
  return text;
}

// SalvageInto must come before the pass: with it the reader tells damage to the callback and goes
// on instead of throwing. ReadRecord then returns false for a record it leaves out. Fields are
// turned into text at once, while that record is the current one.
Salvaged Salvage(const Bytes& bytes) {
  Salvaged out;
  const CodePage code_page;
  PdbReader reader(bytes, "nine.pdb", code_page);
  reader.SalvageInto([&](const ReadDamage& damage) { out.damage.push_back(damage); });
  out.count = reader.RecordCount();
  reader.BeginPass();
  for (std::int32_t i = 1; i <= out.count; ++i) {
    if (reader.ReadRecord(i)) out.records[i] = TextOf(reader.Fields(), code_page);
  }
  return out;
}

// Entries start at byte 78, 8 bytes each, so that of record 5 is at 110. The offset has 4 bytes,
// high byte first; the low two are enough for a file under 64 KB.
std::size_t BodyOf(const Bytes& bytes, int i) {
  const std::size_t entry = 78 + 8 * static_cast<std::size_t>(i - 1);
  return static_cast<std::size_t>(bytes[entry + 2]) << 8 | bytes[entry + 3];
}

class SalvageTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

TEST_F(SalvageTest, AWholeDatabaseGivesWhatTheStrictReaderGives) {
  const Bytes bytes = NineRecords();
  qmDatabase strict;
  strict.ReadDatabaseBytes(bytes, "nine.pdb");
  const Salvaged salvaged = Salvage(bytes);
  EXPECT_EQ(salvaged.count, 9);
  EXPECT_TRUE(salvaged.damage.empty());
  ASSERT_EQ(salvaged.records.size(), 9u);
  for (std::int32_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(salvaged.records.at(i), TextOf(*strict.Records.Item(Variant(i)))) << i;
  }
}

TEST_F(SalvageTest, DamagedRecordsAreLeftOutAndTheOthersKeptExactly) {
  const Bytes whole = NineRecords();
  const Salvaged intact = Salvage(whole);
  struct Case {
    std::string name;
    std::function<void(Bytes&)> damage;
    std::vector<std::int32_t> left_out;
    std::vector<std::string> descriptions;
  };
  // Record 5 has 3 fields, so 7F in the high byte of its count gives 0x7F03, or 32515 descriptors
  // of 8 bytes. In record 4, BORN's data starts 2 + 16 + 10 = 28 bytes into the body. In record 7
  // the picture starts at 2 + 24 + 10 + 4 = 40, and its width 00 06 becomes FF 06, read as -250. A
  // bad date costs the whole record, a bad picture just its field.
  const std::vector<Case> cases = {
      {"field count of record 5",
       [](Bytes& b) { b[BodyOf(b, 5)] = 0x7F; },
       {5},
       {"record 5: its field descriptors run past the end of the file"}},
      {"date of record 4 and picture of record 7",
       [](Bytes& b) {
         // Record 4: NAME "record 4" (9 bytes + 1), then BORN.
         b[BodyOf(b, 4) + 2 + 8 * 2 + 10] = 0x7F;
         // Record 7's picture: its width made negative.
         b[BodyOf(b, 7) + 2 + 8 * 3 + 10 + 4] = 0xFF;
       },
       {4},
       {"record 4, field 2: its date cannot be read (Overflow)",
        "record 7, field 3: its picture cannot be decoded (Palm bitmap has an invalid size of "
        "-250 x 3 pixels); the field is left empty"}},
  };
  for (const Case& c : cases) {
    Bytes bytes = whole;
    c.damage(bytes);
    // Strict reading must fail on the same bytes, which shows that the change is real damage.
    EXPECT_TRUE(ErrorOf([&] {
                  qmDatabase strict;
                  strict.ReadDatabaseBytes(bytes, "nine.pdb");
                }).has_value())
        << c.name;
    const Salvaged salvaged = Salvage(bytes);
    EXPECT_EQ(salvaged.count, 9) << c.name;
    std::vector<std::string> descriptions;
    for (const ReadDamage& d : salvaged.damage) descriptions.push_back(d.description);
    // The full list is compared, so an extra report or another order fails too.
    EXPECT_EQ(descriptions, c.descriptions) << c.name;
    for (std::int32_t i = 1; i <= 9; ++i) {
      const bool left_out = std::find(c.left_out.begin(), c.left_out.end(), i) != c.left_out.end();
      EXPECT_EQ(salvaged.records.count(i), left_out ? 0u : 1u) << c.name << ", record " << i;
      if (left_out) continue;
      // Just the second case has two descriptions, and it is the one that damages record 7's
      // picture.
      if (i == 7 && c.descriptions.size() > 1) {
        // The picture that cannot be decoded is an empty field; the rest is as ever.
        RecordText expected = intact.records.at(7);
        expected[2] = "PICT=5:";
        EXPECT_EQ(salvaged.records.at(7), expected) << c.name;
        continue;
      }
      EXPECT_EQ(salvaged.records.at(i), intact.records.at(i)) << c.name << ", record " << i;
    }
  }
}

}  // namespace
}  // namespace quillmate
