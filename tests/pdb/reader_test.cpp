/*
 * Checks what the reader makes of sound, damaged and truncated database images. Tests build an
 * image with BuildPdb, hand it to ReadDatabaseBytes and inspect the qmDatabase, or capture the
 * raised error with ErrorOf; a few go through a file on disk. The damage tests share GoodFile,
 * whose byte offsets are written into them as plain numbers, so a change to its records means
 * recomputing those offsets. Contents and RecordContents turn records into text, so that a damaged
 * image can be compared with the good one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap/bitmap_worker.h"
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
using testing_pdb::TestHeader;
using testing_pdb::TestRecord;

// Joins the first four characters of each field name in record order, each followed by a
// semicolon; a record without fields gives an empty string.
std::string Names(const qmRecord& record) {
  std::string names;
  for (const qmFieldPtr& f : record.Fields) names += std::string(f->Name.View().substr(0, 4)) + ";";
  return names;
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

TEST_F(ReaderTest, HeaderMembers) {
  TestHeader h;
  h.name = "Orders";
  // As a signed 16-bit number 0x8001 is 32769 - 65536 = -32767, the value expected in Flags.
  h.attributes = 0x8001;  // widened with its sign
  h.version = 3;
  h.mods = 41;
  // The length is given because a plain literal would end at the zero character; the test needs
  // all four characters to come back.
  h.type = std::string("DA\0A", 4);
  h.creator = "abcd";
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb({}, h), "x.pdb");
  EXPECT_EQ(db.Name(), "Orders");
  EXPECT_EQ(db.Flags, -32767);
  EXPECT_EQ(db.Version, 3);
  EXPECT_EQ(db.Mods, 41);
  EXPECT_EQ(db.DataType, std::string("DA\0A", 4));
  EXPECT_EQ(db.Creator(), "abcd");
  EXPECT_EQ(db.Records.Count(), 0);
}

TEST_F(ReaderTest, NameOfThirtyTwoCharactersWithoutZeroByteIsReadWhole) {
  TestHeader h;
  h.name = std::string(32, 'N');
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb({}, h), "x.pdb");
  EXPECT_EQ(db.Name(), std::string(32, 'N'));
}

TEST_F(ReaderTest, ApplicationInfoOffsetAboveZeroIsRefusedAsEncrypted) {
  const struct {
    std::uint32_t offset;
    bool refused;
  } cases[] = {{1, true}, {0x7FFFFFFF, true}, {0, false}, {0x80000000, false}, {0xFFFFFFFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    TestHeader h;
    h.app_info = c.offset;
    h.name = "Kept";
    qmDatabase db;
    const auto error = ErrorOf([&] { db.ReadDatabaseBytes(BuildPdb({}, h), "x.pdb"); });
    if (c.refused) {
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->Number(), 2);
      EXPECT_EQ(error->Description(), "Database encrypted.");
      EXPECT_EQ(error->Source(), "VUVEVEZ40");
      EXPECT_EQ(db.Name(), "Kept");  // what was read before the refusal stays
    } else {
      EXPECT_FALSE(error.has_value());
    }
  }
}

TEST_F(ReaderTest, NegativeRecordCountReadsAsNoRecords) {
  Bytes file = BuildPdb({});
  // Byte 76 is the high byte of the 2-byte record count, so the count becomes 0x8000, or -32768
  // when signed.
  file[76] = 0x80;
  qmDatabase db;
  db.ReadDatabaseBytes(file, "x.pdb");
  EXPECT_EQ(db.Records.Count(), 0);
}

TEST_F(ReaderTest, RecordsKeepTheirOwnFieldsInDescriptorOrder) {
  // The empty record in the middle and the changed field order in the third would expose fields
  // carried over from the record before. The third also has NAME with an odd size.
  const std::vector<TestRecord> records = {
      {{"NAME", kAlphaNumeric, Hex("61 62 63 00")}, {"FLAG", kBoolean, Hex("00 02")}},
      {},
      {{"FLAG", kBoolean, Hex("00 00")},
       {"ICON", kDIcon, Hex("FF FE")},
       {"NAME", kAlphaNumeric, Hex("61 62 00")}},
  };
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb(records), "x.pdb");
  ASSERT_EQ(db.Records.Count(), 3);
  EXPECT_EQ(Names(*db.Records.Item(1)), "NAME;FLAG;");
  EXPECT_EQ(Names(*db.Records.Item(2)), "");
  EXPECT_EQ(Names(*db.Records.Item(3)), "FLAG;ICON;NAME;");
  const qmRecord& third = *db.Records.Item(3);
  EXPECT_TRUE(third.Fields.Item(Variant(1))->Value == Variant(false));
  EXPECT_TRUE(third.Fields.Item(Variant(2))->Value == Variant(std::int16_t{-2}));
  EXPECT_TRUE(third.Fields.Item(Variant(3))->Value == Variant("ab"));
  // Size counts the stored bytes including the closing zero, so "ab" has size 3.
  EXPECT_EQ(third.Fields.Item(Variant(3))->Size, 3);
  EXPECT_EQ(third.Fields.Item(Variant(1))->Code, kBoolean);
}

TEST_F(ReaderTest, SizeZeroFieldHasNoValueAndTakesNoDataBytes) {
  // If the Date took its usual four bytes despite size 0, it would swallow the data of NAME, which
  // then could not read as "abc".
  const std::vector<TestRecord> records = {
      {{"EMPT", kDate, {}}, {"NAME", kAlphaNumeric, Hex("61 62 63 00")}}};
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb(records), "x.pdb");
  const qmRecord& r = *db.Records.Item(1);
  EXPECT_TRUE(r.Fields.Item(Variant(1))->Value.IsEmpty());
  EXPECT_EQ(r.Fields.Item(Variant(1))->Size, 0);
  EXPECT_TRUE(r.Fields.Item(Variant(2))->Value == Variant("abc"));
}

TEST_F(ReaderTest, ShortFieldNamesKeepTheirZeroCharacters) {
  const std::vector<TestRecord> records = {{{"AB", kDIcon, Hex("00 05")}}};
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb(records), "x.pdb");
  const qmFieldPtr field = db.Records.Item(1)->Fields.Item(Variant(1));
  // The name stays four characters long; the two zero characters are part of it and are not
  // trimmed on reading.
  EXPECT_EQ(field->Name, std::string("AB\0\0", 4));
  EXPECT_EQ(field->Key(CodePage()), "ID:414200");
}

TEST_F(ReaderTest, PictureFieldsTakeTheDepthOfTheirBitmap) {
  // Pixels are compared exactly after the round trip, so these colours must be ones that 8 bits
  // per pixel can give back unchanged.
  const PicturePtr colour =
      testing_pdb::MakePicture(5, 3, {{0xFF, 0x00, 0x00}, {0x33, 0x66, 0x99}, {0xFF, 0xFF, 0xFF}});
  // Nine pixels at 1 bit each spill into a second byte, so a row that does not fill its bytes is
  // covered too.
  const PicturePtr mono = testing_pdb::MakePicture(9, 2, {{0, 0, 0}, {0xFF, 0xFF, 0xFF}});
  std::vector<std::uint8_t> buffer;
  // The result is kept in a vector of its own, so using buffer again for the second picture cannot
  // change it.
  const Bytes eight = frmBitmap().gpGetBytes(buffer, Variant(colour), 8);
  const Bytes one = frmBitmap().gpGetBytes(buffer, Variant(mono), 1);
  const std::vector<TestRecord> records = {{{"PIC8", kDINK, eight}, {"PIC1", kDINK, one}}};
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb(records), "x.pdb");
  const qmRecord& r = *db.Records.Item(1);
  const qmFieldPtr f8 = r.Fields.Item(Variant(1));
  const qmFieldPtr f1 = r.Fields.Item(Variant(2));
  EXPECT_EQ(f8->Depth, 8);
  EXPECT_EQ(f1->Depth, 1);
  ASSERT_TRUE(f8->Value.HoldsPicture());
  ASSERT_TRUE(f1->Value.HoldsPicture());
  EXPECT_EQ(f8->Value.ToPicture()->Pixels(), colour->Pixels());
  EXPECT_EQ(f1->Value.ToPicture()->Pixels(), mono->Pixels());
}

TEST_F(ReaderTest, MissingFileRaisesErrorOneAndAFolderIsNamedAFolder) {
  testing_pdb::TempFolder folder;
  const std::string missing = folder.File("x.pdb");
  qmDatabase db;
  const auto error = ErrorOf([&] { db.ReadDatabase(missing); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 1);
  EXPECT_EQ(error->Description(), "File not found: " + missing);
  EXPECT_EQ(error->Source(), "VUVEVEZ40");

  const std::string a_folder = folder.File("");
  const auto folder_error = ErrorOf([&] { db.ReadDatabase(a_folder); });
  ASSERT_TRUE(folder_error.has_value());
  EXPECT_EQ(folder_error->Number(), 75);
  EXPECT_EQ(folder_error->Description(), a_folder + " is a folder, not a Palm database");
}

TEST_F(ReaderTest, ReadsAFileAndItsChangeTime) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("orders.pdb");
  testing_pdb::WriteFileBytes(path, BuildPdb({{{"NAME", kAlphaNumeric, Hex("61 00")}}}));
  qmDatabase db;
  db.ReadDatabase(path);
  ASSERT_EQ(db.Records.Count(), 1);
  EXPECT_TRUE(db.Records.Item(1)->Fields.Item(Variant("NAME"))->Value == Variant("a"));
  // Dates count in days here, so 1.0 / 24 allows a difference of one hour.
  EXPECT_NEAR(db.SavedDate, NowLocal(), 1.0 / 24);  // written a moment ago
}

// A small good file: two records, every field of even size so that no truncation can
// merely drop a padding byte.
Bytes GoodFile() {
  // Each record takes 2 bytes of field count, 2 x 8 of descriptors and 4 + 2 of data, 24 in all.
  // Record 1 therefore starts at 78 + 2 x 8 = 94, record 2 at 118, and the file ends at 142.
  return BuildPdb({
      {{"NAME", kAlphaNumeric, Hex("61 62 63 00")}, {"FLAG", kBoolean, Hex("FF FF")}},
      {{"DATE", kDate, Hex("00 00 00 01")}, {"NAME", kAlphaNumeric, Hex("78 00")}},
  });
}
// Offsets in GoodFile: entries at 78 and 86; record 1 at 94 (descriptors 96, 104; data 112),
// record 2 at 118 (descriptors 120, 128; data 136, 140); 142 bytes in all.

void Put16(Bytes& file, std::size_t at, std::uint16_t v) {
  // Overwrites two bytes in place, high byte first, so the file keeps its length. There is no
  // bounds check: at + 1 must lie inside the file.
  file[at] = static_cast<std::uint8_t>(v >> 8);
  file[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& file, std::size_t at, std::uint32_t v) {
  Put16(file, at, static_cast<std::uint16_t>(v >> 16));
  Put16(file, at + 2, static_cast<std::uint16_t>(v));
}

// Guards the offsets that the damage tests rely on: if this fails, their failures may come from
// moved bytes and not from the reader.
TEST_F(ReaderTest, GoodFileLayoutIsAsExpected) {
  const Bytes file = GoodFile();
  ASSERT_EQ(file.size(), 142u);
  qmDatabase db;
  db.ReadDatabaseBytes(file, "good.pdb");
  EXPECT_EQ(db.Records.Count(), 2);
}

TEST_F(ReaderTest, DamagedFilesRaiseANumberedErrorNamingFileAndPlace) {
  // Each case breaks one rule. A count of 30 puts the end of the list at 78 + 240 = 318, past byte
  // 142. Offset 141 leaves one byte where the field count needs two. Four descriptors in record 2
  // would end at 120 + 32 = 152. Size 6 at byte 134 would take the last field's data from 140 to
  // 146. Size 2 at byte 126 keeps the Date inside the file but below the four bytes it needs.
  const struct {
    const char* what;
    // A plain function pointer: a lambda in the table converts to it only while it captures
    // nothing.
    void (*damage)(Bytes&);
    const char* description;
  } cases[] = {
      {"header cut short", [](Bytes& f) { f.resize(40); },
       "The database C:\\d.pdb is damaged: it is shorter than the 78-byte header."},
      {"record list past the end", [](Bytes& f) { Put16(f, 76, 30); },
       "The database C:\\d.pdb is damaged: its record list runs past the end of the file."},
      {"record offset past the end", [](Bytes& f) { Put32(f, 86, 5000); },
       "The database C:\\d.pdb is damaged: record 2 starts past the end of the file."},
      {"record offset at the last byte", [](Bytes& f) { Put32(f, 86, 141); },
       "The database C:\\d.pdb is damaged: record 2 starts past the end of the file."},
      {"record offset far out", [](Bytes& f) { Put32(f, 78, 0xFFFFFFFF); },
       "The database C:\\d.pdb is damaged: record 1 starts past the end of the file."},
      {"negative field count", [](Bytes& f) { Put16(f, 118, 0xFFFF); },
       "The database C:\\d.pdb is damaged: record 2 has a negative field count."},
      {"descriptors past the end", [](Bytes& f) { Put16(f, 118, 4); },
       "The database C:\\d.pdb is damaged: record 2: its field descriptors run past the end "
       "of the file."},
      {"negative field size", [](Bytes& f) { Put16(f, 110, 0x8000); },
       "The database C:\\d.pdb is damaged: record 1, field 2 has a negative size."},
      {"field data past the end", [](Bytes& f) { Put16(f, 134, 6); },
       "The database C:\\d.pdb is damaged: record 2, field 2: its data runs past the end of "
       "the file."},
      {"Date too short for its type", [](Bytes& f) { Put16(f, 126, 2); },
       "The database C:\\d.pdb is damaged: record 2, field 1: its data is too short for its "
       "type."},
      {"records sharing their bytes",
       [](Bytes& f) {
         // Record 2 points into record 1, which is larger than record 2 really is.
         f = BuildPdb({{{"NAME", kAlphaNumeric, Hex("61 62 63 64 65 66 67 00")}},
                       {{"ICON", kDIcon, Hex("00 01")}}});
         // The image has bodies of 18 and 12 bytes, 30 in all. With record 2 pointing at 94 as
         // well, both records claim the same 18 bytes, 36 together, although each of them on its
         // own lies within the file.
         Put32(f, 86, 94);
       },
       "The database C:\\d.pdb is damaged: record 2: the records claim more bytes than the "
       "file holds."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, so that one case's damage does not reach the next.
    Bytes file = GoodFile();
    c.damage(file);
    qmDatabase db;
    const auto error = ErrorOf([&] { db.ReadDatabaseBytes(file, "C:\\d.pdb"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 3);
    EXPECT_EQ(error->Source(), "VUVEVEZ40");
    EXPECT_EQ(error->Description(), c.description);
  }
}

TEST_F(ReaderTest, DataRunningPastTheEndOfAShortenedFileIsNamed) {
  // The cut falls inside record 2, whose Date data starts at 136. Record 1 ends at 118 and is
  // complete, so it has already been added when the error is raised.
  Bytes file = GoodFile();
  file.resize(139);  // record 2's Date keeps 3 of its 4 data bytes
  qmDatabase db;
  const auto error = ErrorOf([&] { db.ReadDatabaseBytes(file, "t.pdb"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 3);
  EXPECT_EQ(error->Description(),
            "The database t.pdb is damaged: record 2, field 1: its data runs past the end of "
            "the file.");
  EXPECT_EQ(db.Records.Count(), 1);  // the record read before the damage stays
}

TEST_F(ReaderTest, EveryTruncationOfAGoodFileIsRefusedAsDamaged) {
  const Bytes good = GoodFile();
  // The full length is left out because that file reads without error; the last cut tried is 141
  // bytes.
  for (std::size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    qmDatabase db;
    const auto error = ErrorOf([&] { db.ReadDatabaseBytes(cut, "cut.pdb"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 3);
    // Only the shared part of the message is checked, since the place it names changes with the
    // length of the cut.
    EXPECT_NE(error->Description().find("cut.pdb is damaged"), std::string::npos);
  }
}

// What a record holds, field by field, to compare records read from different files.
std::string Contents(const qmRecord& record) {
  // Name, code, size and text value all go in, so a change in any one of them makes two records
  // differ. The default RegionalSettings on both sides keep the value's text comparable.
  std::string text;
  for (const qmFieldPtr& f : record.Fields) {
    text += std::string(f->Name.View()) + " " + std::to_string(f->Code) + " " +
            std::to_string(f->Size) + " =" + f->TextValue(RegionalSettings{}) + ";";
  }
  return text;
}

// Keeps record order: entry i describes record i + 1, which is how the corruption test matches
// records with their byte spans.
std::vector<std::string> RecordContents(const qmDatabase& db) {
  std::vector<std::string> contents;
  for (const qmRecordPtr& record : db.Records) contents.push_back(Contents(*record));
  return contents;
}

// A changed byte either is refused as a damaged or foreign file (or, in the record holding
// a date, as a date out of range), or leaves every record whose bytes it is not among as
// the good file has it.
TEST_F(ReaderTest, CorruptingAnyByteGivesADamageErrorOrKeepsTheRecordsItMissed) {
  const Bytes good = GoodFile();
  qmDatabase good_db;
  good_db.ReadDatabaseBytes(good, "c.pdb");
  const std::vector<std::string> good_records = RecordContents(good_db);
  // Two records are required because record_bytes below has two entries and is indexed by the same
  // i.
  ASSERT_EQ(good_records.size(), 2u);
  // The bytes each record depends on: the record count, its list entry, the next entry
  // (whose offset ends it) and its body. See the offsets under GoodFile.
  struct Span {
    // Half-open: from belongs to the span, to does not.
    std::size_t from, to;
  };
  // Record 1 has the entries of both records, 78 to 93; record 2 is the last and has only its own,
  // 86 to 93. These numbers hold only for GoodFile as it stands.
  const std::vector<std::vector<Span>> record_bytes = {{{76, 78}, {78, 94}, {94, 118}},
                                                       {{76, 78}, {86, 94}, {118, 142}}};
  // Byte 100 lies only in record 1's spans, so record 2 must come through unchanged. Byte 90 lies
  // in spans of both, so neither is compared, and byte 40 lies in none, so both are.
  const auto touches = [](const std::vector<Span>& spans, std::size_t at) {
    for (const Span& span : spans) {
      if (at >= span.from && at < span.to) return true;
    }
    return false;
  };
  int refused = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    // The values sit at the edges of a byte: 0x7F is the largest without the top bit and 0x80 is
    // that bit alone, which turns the high byte of a signed number negative.
    for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      // Writing the value already there would leave the good file, which is no corruption.
      if (good[at] == value) continue;
      SCOPED_TRACE(std::to_string(at) + "=" + std::to_string(value));
      Bytes file = good;
      file[at] = value;
      qmDatabase db;
      const auto error = ErrorOf([&] { db.ReadDatabaseBytes(file, "c.pdb"); });
      if (error) {
        // Error 6 is a date that cannot be read: only record 2 holds one.
        const bool date_overflow = error->Number() == 6 && touches(record_bytes[1], at);
        // Error 2 is allowed because a changed byte in the application info offset can make it
        // positive, which reads as encrypted.
        EXPECT_TRUE(error->Number() == 2 || error->Number() == 3 || date_overflow)
            << error->Number() << ": " << error->Description();
        ++refused;
        continue;
      }
      const std::vector<std::string> read = RecordContents(db);
      for (std::size_t i = 0; i < good_records.size(); ++i) {
        // A record whose own bytes were changed may read differently or be missing, so nothing is
        // asked of it.
        if (touches(record_bytes[i], at)) continue;
        // Checked first because the next line indexes read by i.
        ASSERT_LT(i, read.size()) << "record " << i + 1 << " lost";
        EXPECT_EQ(read[i], good_records[i]) << "record " << i + 1;
      }
    }
  }
  EXPECT_GT(refused, 0) << "no change was refused: the test reads no damage";
}

}  // namespace
TEST_F(ReaderTest, EveryRecordKeepsItsOwnFieldNamesAmongManyDistinctOnes) {
  // More distinct names than the reader remembers, repeated in a different order, with
  // names that differ only in a zero byte or the last letter.
  std::vector<std::string> names;
  // Gives "N100" to "N249", each exactly the four characters a descriptor holds, so none is cut or
  // filled.
  for (int i = 0; i < 150; ++i) names.push_back("N" + std::to_string(100 + i));
  // A comparison that stopped at the zero character would take this name and the next for the same
  // one.
  names.push_back(std::string("AB\0C", 4));
  names.push_back(std::string("AB\0D", 4));
  // The records hold the same 152 names forwards, backwards and in steps of 7.
  std::vector<TestRecord> records(3);
  for (std::size_t i = 0; i < names.size(); ++i) {
    records[0].push_back({names[i], kBoolean, Hex("00 01")});
    records[1].push_back({names[names.size() - 1 - i], kBoolean, Hex("00 01")});
    // 7 and 152 share no factor, so the steps reach each name exactly once: i = 21 gives 147, and
    // i = 22 gives 154 % 152 = 2. A number of names divisible by 7 would repeat some and leave
    // others out.
    records[2].push_back({names[(i * 7) % names.size()], kBoolean, Hex("00 01")});
  }
  qmDatabase db;
  db.ReadDatabaseBytes(BuildPdb(records), "x.pdb");
  ASSERT_EQ(db.Records.Count(), 3);
  for (int r = 0; r < 3; ++r) {
    std::size_t j = 0;
    for (const qmFieldPtr& field : db.Records.Item(r + 1)->Fields) {
      // Uses the same three formulas as the filling loop above; the two must be changed together.
      const std::string expected = r == 0   ? names[j]
                                   : r == 1 ? names[names.size() - 1 - j]
                                            : names[(j * 7) % names.size()];
      ASSERT_EQ(field->Name, expected) << "record " << r + 1 << ", field " << j + 1;
      ++j;
    }
    // The loop checks only the fields that are there, so the count is needed to notice missing
    // ones.
    EXPECT_EQ(j, names.size());
  }
}

}  // namespace quillmate
