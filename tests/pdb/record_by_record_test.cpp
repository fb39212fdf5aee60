// The format layer's reader, one record at a time, must hand out exactly what reading the
// database whole gives, and its checking pass must fail a damaged file as reading whole
// does (the import runs that pass before the data file is begun).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

using testing_pdb::ErrorOf;
using testing_pdb::TempFolder;

class RecordByRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

// A database of `count` records whose fields vary from record to record: some records
// lack fields, add new ones, hold pictures of depth 1 and 8 or leave a picture field empty.
void SaveVariedDatabase(const std::string& path, int count) {
  const PicturePtr colour =
      testing_pdb::MakePicture(9, 4, {{0xFF, 0x00, 0x00}, {0x33, 0x66, 0x99}, {0, 0, 0}});
  const PicturePtr mono = testing_pdb::MakePicture(5, 3, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}});
  QLMT qlmt;
  const auto db = qlmt.NewDatabase();
  db->SetName("Varied");
  db->DataType = "DATA";
  db->SetCreator("QMte");
  for (int i = 1; i <= count; ++i) {
    auto record = std::make_shared<qmRecord>();
    record->Fields.Add("NAME", kAlphaNumeric)->Value = Variant("name number " + std::to_string(i));
    // Records whose number divides by 3 lack BORN, so the fields after it change position from
    // record to record.
    if (i % 3 != 0) record->Fields.Add("BORN", kDate)->Value = Variant::Date(20000 + i);
    if (i % 4 == 1) {
      const qmFieldPtr picture = record->Fields.Add("PICT", kDINK);
      picture->Value = Variant(i % 8 == 1 ? colour : mono);
      picture->Depth = i % 8 == 1 ? 8 : 1;
    }
    // LATE first appears past the middle: with 40 records it starts at record 21, so a pass meets
    // a name that no earlier record had.
    if (i > count / 2) record->Fields.Add("LATE", kDIcon)->Value = Variant(std::int16_t(i));
    // SaveDatabase drops a Boolean that is False, so records with an odd number come back without
    // FLAG. Expected field counts must therefore come from the file as read, not from this loop.
    record->Fields.Add("FLAG", kBoolean)->Value = Variant(i % 2 == 0);
    db->Records.AddRecord(record);
  }
  db->SaveDatabase(path);
}

// An ASSERT in here leaves this helper and not the calling test, so the caller goes on to the next
// field. Depth is compared for pictures alone.
void ExpectSameField(const qmField& got, const qmField& expected) {
  EXPECT_EQ(got.Name, expected.Name);
  EXPECT_EQ(got.Code, expected.Code);
  EXPECT_EQ(got.Size, expected.Size);
  if (expected.Value.HoldsPicture()) {
    ASSERT_TRUE(got.Value.HoldsPicture());
    EXPECT_EQ(got.Value.ToPicture()->Pixels(), expected.Value.ToPicture()->Pixels());
    EXPECT_EQ(got.Depth, expected.Depth);
  } else {
    EXPECT_TRUE(got.Value == expected.Value) << got.Value.ToText(RegionalSettings{});
  }
}

// The checking pass of a strict import: every record with every check.
void CheckEveryRecord(const testing_pdb::Bytes& bytes, const std::string& display_name) {
  const CodePage code_page;
  PdbReader reader(bytes, display_name, code_page);
  reader.BeginPass();
  // With no salvage handler set, damage makes ReadRecord throw. The exception ends the loop at the
  // first bad record and reaches the ErrorOf around the call, while a plain false would fail the
  // EXPECT.
  for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) EXPECT_TRUE(reader.ReadRecord(i));
}

TEST_F(RecordByRecordTest, HandsOutWhatReadingWholeGivesInTheSameOrder) {
  TempFolder folder;
  const std::string path = folder.File("varied.pdb");
  SaveVariedDatabase(path, 40);

  QLMT qlmt;
  const auto whole = qlmt.OpenDatabase(path);
  const testing_pdb::Bytes bytes = testing_pdb::ReadFileBytes(path);
  const CodePage code_page;
  PdbReader reader(bytes, path, code_page);
  EXPECT_EQ(reader.Header().name, "Varied");
  EXPECT_EQ(reader.Header().type, whole->DataType);
  EXPECT_EQ(reader.Header().creator, whole->Creator());
  ASSERT_EQ(reader.RecordCount(), 40);
  // Two passes, as the import makes them: the second hands out the same records.
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    reader.BeginPass();
    for (std::int32_t index = 1; index <= 40; ++index) {
      // The first pass runs with the default checks, the second with both switched off, since it
      // follows a pass that has checked the same bytes. Both must give the same fields.
      ASSERT_TRUE(pass == 1 ? reader.ReadRecord(index)
                            : reader.ReadRecord(index, PdbReader::Checks{false, false}));
      const std::span<const FieldView> fields = reader.Fields();
      const qmRecord& expected = *whole->Records.Item(Variant(index));
      ASSERT_EQ(static_cast<std::int32_t>(fields.size()), expected.Fields.Count());
      for (std::int32_t f = 1; f <= expected.Fields.Count(); ++f) {
        SCOPED_TRACE("record " + std::to_string(index) + ", field " + std::to_string(f));
        const FieldView& view = fields[static_cast<std::size_t>(f - 1)];
        qmField got;
        got.Name = *view.name;
        got.Code = view.code;
        got.Size = view.size;
        // The view covers the value's own bytes, without the byte that pads an odd size to an even
        // one. NAME of record 1 is 13 characters and a zero, 14 bytes; that of record 10 is 15
        // bytes and is padded.
        EXPECT_EQ(view.data.size(), static_cast<std::size_t>(view.size));
        got.Value =
            pdb::DecodeFieldValue(view.code, view.data, Settings{code_page, {}}, &got.Depth);
        ExpectSameField(got, *expected.Fields.Item(Variant(f)));
      }
    }
  }
}

TEST_F(RecordByRecordTest, ADamagedFileFailsBeforeAnyRecordIsHandedOut) {
  TempFolder folder;
  const std::string good = folder.File("good.pdb");
  SaveVariedDatabase(good, 12);
  const testing_pdb::Bytes bytes = testing_pdb::ReadFileBytes(good);

  // Cut inside the last record, and a last picture whose header asks for more rows than
  // its data holds: the whole reader and the checking pass fail alike.
  struct Case {
    const char* what;
    testing_pdb::Bytes damaged;
  };
  std::vector<Case> cases;
  // Record 12 ends with LATE and FLAG, 2 bytes each, so a cut of 5 bytes takes both and reaches
  // into what precedes them.
  cases.push_back({"cut inside the last record", {bytes.begin(), bytes.end() - 5}});
  testing_pdb::Bytes bad_picture = bytes;
  // Record 9 holds the last colour picture (9 % 8 == 1): its height grows to 200 rows.
  const std::uint32_t body = RecordBodyOffset(bad_picture, 9);
  // A record body starts with a two-byte field count, followed by an 8-byte descriptor for each
  // field and then by the data in the same order. A descriptor has the name in bytes 0 to 3 and
  // the size, high byte first, in bytes 6 and 7. The low byte of the count is enough for the few
  // fields here.
  std::size_t p = body + 2;
  std::size_t data = p + 8 * static_cast<std::size_t>(bad_picture[body + 1]);
  for (std::size_t at = p; at < data; at += 8) {
    const std::size_t size =
        static_cast<std::size_t>(bad_picture[at + 6]) << 8 | bad_picture[at + 7];
    if (std::string(bad_picture.begin() + static_cast<std::ptrdiff_t>(at),
                    bad_picture.begin() + static_cast<std::ptrdiff_t>(at) + 4) == "PICT") {
      // Bytes 2 and 3 of the bitmap are its height, high byte first: 00 04 becomes 00 C8, while
      // the pixel data stays as long as before.
      bad_picture[data + 2] = 0;
      bad_picture[data + 3] = 200;
      break;
    }
    // Data is padded to an even length, so a 15-byte field moves the next one on by 16.
    data += size + size % 2;
  }
  // Proves that the walk found PICT; otherwise this case would hold an undamaged file.
  ASSERT_NE(bad_picture, bytes);
  cases.push_back({"a picture taller than its data", bad_picture});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("damaged.pdb");
    testing_pdb::WriteFileBytes(path, c.damaged);
    QLMT qlmt;
    const auto whole_error = ErrorOf([&] { qlmt.OpenDatabase(path); });
    ASSERT_TRUE(whole_error.has_value());

    // The same path serves as display name, so that a description naming the file can be compared
    // word for word.
    const auto streamed_error = ErrorOf([&] { CheckEveryRecord(c.damaged, path); });
    ASSERT_TRUE(streamed_error.has_value());
    EXPECT_EQ(streamed_error->Number(), whole_error->Number());
    EXPECT_EQ(streamed_error->Description(), whole_error->Description());
  }
}

TEST_F(RecordByRecordTest, ALateRecordThatCannotBeMadeFailsAsReadingWholeDoes) {
  using testing_pdb::Hex;
  using testing_pdb::TestRecord;
  const TestRecord good = {{"NAME", kAlphaNumeric, Hex("41 00")},
                           {"BORN", kDate, Hex("00 00 00 10")}};
  struct Case {
    const char* what;
    TestRecord last;
    int number;
  };
  // The doubled name comes once side by side and once with another field between, so comparing
  // neighbours would not catch both. Dates are days from 1904-01-01: 7F FF FF FF is 2147483647
  // days, millions of years on. The last case puts a readable time first, so that the failure is
  // not in the first field.
  const std::vector<Case> cases = {
      {"a name twice",
       {{"NAME", kAlphaNumeric, Hex("41 00")}, {"NAME", kBoolean, Hex("00 01")}},
       err::kKeyExists},
      {"a name twice, apart",
       {{"AAAA", kBoolean, Hex("00 01")},
        {"NAME", kBoolean, Hex("00 01")},
        {"AAAA", kDIcon, Hex("00 02")}},
       err::kKeyExists},
      {"a date out of range", {{"BORN", kDate, Hex("80 00 00 00")}}, err::kOverflow},
      {"a date out of range after a time",
       {{"WAKE", kTime, Hex("00 00 00 10")}, {"BORN", kDate, Hex("7F FF FF FF")}},
       err::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_pdb::Bytes bytes = testing_pdb::BuildPdb({good, good, c.last});
    qmDatabase whole;
    const auto whole_error = ErrorOf([&] { whole.ReadDatabaseBytes(bytes, "x.pdb"); });
    ASSERT_TRUE(whole_error.has_value());
    // The number is pinned as well, since two readers could agree on a wrong error.
    EXPECT_EQ(whole_error->Number(), c.number);

    const auto streamed_error = ErrorOf([&] { CheckEveryRecord(bytes, "x.pdb"); });
    ASSERT_TRUE(streamed_error.has_value());
    EXPECT_EQ(streamed_error->Number(), c.number);
    EXPECT_EQ(streamed_error->Description(), whole_error->Description());
  }
}

TEST_F(RecordByRecordTest, AMissingFileAndAnEmptyDatabase) {
  TempFolder folder;
  const auto error = ErrorOf([&] { PdbReader::ReadFile(folder.File("none.pdb")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), kReaderFileNotFound);
  EXPECT_EQ(error->Description(), "File not found: " + folder.File("none.pdb"));

  const std::string empty = folder.File("empty.pdb");
  SaveVariedDatabase(empty, 0);
  const testing_pdb::Bytes bytes = testing_pdb::ReadFileBytes(empty);
  const CodePage code_page;
  PdbReader reader(bytes, empty, code_page);
  EXPECT_EQ(reader.RecordCount(), 0);
  EXPECT_EQ(reader.Header().name, "Varied");
  // A pass over no records must start without error, as CheckEveryRecord calls BeginPass before it
  // looks at the count.
  EXPECT_NO_THROW(reader.BeginPass());
}

}  // namespace
}  // namespace quillmate
