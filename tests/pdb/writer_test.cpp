/*
 * Pins down, byte for byte, how a qmDatabase is turned into a Palm database file. Most tests fill
 * a database in memory, write it through SaveDatabase to a temporary folder or through
 * SaveDatabaseByteStream to a byte vector, and then check fixed offsets, error numbers or the
 * result of reading it back. SaveDatabase also changes the records it writes, since it removes
 * fields without a storable value, so the order of saves and comparisons matters. The seed and
 * unique IDs can differ between saves; whole-file comparisons therefore check them separately and
 * blank them first. A last test covers the seed calculation alone, from given times of day.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "bitmap/palm_palette.h"
#include "format/field_data.h"
#include "format/unique_id_seed.h"
#include "model/qm_field.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "support/failing_file_write.h"
#include "support/scripted_front_end.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/platform/user_interface.h"
#include "util/settings.h"

namespace quillmate {
namespace {

using testing_pdb::Bytes;
using testing_pdb::ErrorOf;
using testing_pdb::Hex;

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

// The database of the worked example: Test / DATA / abcd, version 1, modification number 1,
// one record NAME = abc, FLAG = `flag`.
void FillExample(qmDatabase& db, bool flag) {
  db.SetName("Test");
  db.DataType = "DATA";
  db.SetCreator("abcd");
  db.Version = 1;
  // With 1 here the file must show 2 at offset 48, as the last byte of the 00 00 00 02 group in
  // kExampleHeader.
  db.Mods = 1;
  auto record = std::make_shared<qmRecord>();
  record->Fields.Add("NAME", kAlphaNumeric)->Value = Variant("abc");
  // With flag false this field holds no storable value, so SaveDatabase removes it and the file
  // has one field instead of two. The two worked examples rest on that difference.
  record->Fields.Add("FLAG", kBoolean)->Value = Variant(flag);
  db.Records.AddRecord(record);
}

// Joins four bytes with the highest first, the order of numbers in the file. Each shifted byte is
// widened to unsigned 32 bits so that a high byte of 0x80 or more does not shift into a sign bit.
// Indexing is unchecked: the caller must make sure that at + 3 lies inside the vector.
std::uint32_t Read32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Checks the seed and the unique IDs of `n` records, then blanks them for comparison.
void CheckAndBlankSeed(Bytes& file, std::size_t n) {
  // The seed sits in bytes 68 to 71 of the 78-byte header, and the record entries of 8 bytes each
  // follow at 78: a 4-byte data offset, then one byte and a 3-byte unique ID.
  const std::uint32_t seed = Read32(file, 68);
  // The bound is the seed of the last whole second of a day: 86399 / 86400 in millionths is
  // 999988.4, rounded to 999988.
  EXPECT_LE(seed, 999988u);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t entry = 78 + 8 * (i - 1);
    // Record i gets seed + i, counted from 1. Reading four bytes at entry + 4 takes in the byte
    // before the ID too, so this also demands that this byte is zero.
    EXPECT_EQ(Read32(file, entry + 4), (seed + i) % (1u << 24)) << "record " << i;
    file[entry + 5] = file[entry + 6] = file[entry + 7] = 0;
  }
  // Byte 68 is left as it is: a seed of at most 999988 fits in 24 bits, so that byte must be zero
  // in both files and still takes part in the comparison.
  file[69] = file[70] = file[71] = 0;
}

// The 78 header bytes of the worked example with the seed blanked: 32 for the name, then
// attributes, version, dates, modification number, type, creator, seed and, in the last two bytes,
// the record count. Both variants share it, because dropping a field changes nothing before the
// record entries.
const char* const kExampleHeader =
    "54 65 73 74 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00  00 08  00 01  E8 03 00 00  E9 03 00 00  00 00 00 00  00 00 00 02  00 00 00 00  "
    "00 00 00 00  44 41 54 41  61 62 63 64  00 00 00 00  00 00 00 00  00 01";

TEST_F(WriterTest, WorkedExamplesByteForByte) {
  // The entry's offset 00 00 00 56 is 86, which is 78 + 8. A record starts with a 2-byte field
  // count, then has one 8-byte descriptor per field (name, type code, size), and then the data of
  // the fields in the same order.
  const struct {
    bool flag;
    std::string rest;  // after the header: entry, then the record
  } cases[] = {
      {true,
       "00 00 00 56 00 00 00 00  00 02  4E 41 4D 45 00 00 00 04  46 4C 41 47 00 01 00 02  "
       "61 62 63 00  FF FF"},
      {false, "00 00 00 56 00 00 00 00  00 01  4E 41 4D 45 00 00 00 04  61 62 63 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    testing_pdb::TempFolder folder;
    qmDatabase db;
    FillExample(db, c.flag);
    db.SaveDatabase(folder.File("test.pdb"));
    Bytes file = testing_pdb::ReadFileBytes(folder.File("test.pdb"));
    // With both fields: 78 + 8 + 2 + 2 * 8 + 4 + 2 = 110. Without FLAG its descriptor and its two
    // data bytes go: 78 + 8 + 2 + 8 + 4 = 100. The assertion must stop the test here, since the
    // helper below indexes without a check.
    ASSERT_EQ(file.size(), c.flag ? 110u : 100u);
    CheckAndBlankSeed(file, 1);
    EXPECT_EQ(file, Hex(std::string(kExampleHeader) + " " + c.rest));
    EXPECT_EQ(db.Mods, 1);  // the stored number is Mods + 1; Mods itself stays
  }
}

TEST_F(WriterTest, NoRecordsIsTheHeaderAlone) {
  qmDatabase db;
  const Bytes file = db.SaveDatabaseByteStream();
  ASSERT_EQ(file.size(), 78u);
  EXPECT_EQ(file[76], 0);
  EXPECT_EQ(file[77], 0);
  // A new database gets the same two date values as the worked example, so its output does not
  // depend on the day it is written.
  EXPECT_EQ(Bytes(file.begin() + 36, file.begin() + 44), Hex("E8 03 00 00 E9 03 00 00"));
}

TEST_F(WriterTest, RecordWithoutFieldsIsTwoZeroBytes) {
  qmDatabase db;
  db.Records.AddRecord(std::make_shared<qmRecord>());
  const Bytes file = db.SaveDatabaseByteStream();
  ASSERT_EQ(file.size(), 78u + 8 + 2);
  // The data of the only record starts right after its entry, at 78 + 8 = 86, with no gap between
  // the entry list and the records.
  EXPECT_EQ(Read32(file, 78), 86u);
  EXPECT_EQ(file[86], 0);
  EXPECT_EQ(file[87], 0);
}

// One record holding one field; returns the field's descriptor and data as written.
struct Written {
  // Size from the descriptor, which leaves out the padding byte; it can thus be one less than the
  // length of `data`.
  std::int16_t size;
  Bytes data;  // data bytes and padding
  // The field's value once the write is over, kept because writing may replace text with the date
  // it stands for.
  Variant value_after;
};
// Settings{} but for the code page `code_page`.
SettingsPtr WithCodePage(const std::string& code_page) {
  return std::make_shared<const Settings>(Settings{CodePage::Named(code_page), RegionalSettings{}});
}

// Writes through the byte stream, so an error from the writer leaves this function before anything
// is sliced. The fixed offsets hold only for one record with one field: the record starts at 86,
// its count takes 2 bytes, name and type code take 6, which puts the size at 94 and the data at
// 96.
Written WriteOneField(std::int32_t code, const Variant& value,
                      const SettingsPtr& settings = std::make_shared<const Settings>()) {
  qmDatabase db(settings);
  auto record = std::make_shared<qmRecord>();
  const qmFieldPtr field = record->Fields.Add("FLD1", code);
  field->Value = value;
  db.Records.AddRecord(record);
  const Bytes file = db.SaveDatabaseByteStream();
  Written w;
  w.size = static_cast<std::int16_t>((file[94] << 8) | file[95]);
  w.data.assign(file.begin() + 96, file.end());
  // The writer also stores the computed size in the field object, and the two must agree.
  EXPECT_EQ(field->Size, w.size);
  w.value_after = field->Value;
  return w;
}

TEST_F(WriterTest, FieldDataByTypeCode) {
  // Day 1462 is 1904-01-01, the zero point. Dates are signed whole days from it: 1461 gives -1, FF
  // FF FF FF. Times are minutes since midnight with seconds dropped: 13:45:30 gives 13 * 60 + 45 =
  // 825, 0x339. Alarms are unsigned seconds: (36892 - 1462) * 86400 = 3061152000, 0xB6757900, and
  // one minute more adds 0x3C. The last alarm is 2^32 - 1 seconds.
  const struct {
    const char* what;
    std::int32_t code;
    Variant value;
    const char* data;
  } cases[] = {
      {"text abc", kAlphaNumeric, Variant("abc"), "61 62 63 00"},
      {"text ab, one padding byte", kAlphaNumeric, Variant("ab"), "61 62 00 00"},
      {"text in the code page", kAlphaNumeric, Variant("\xC3\xA9t\xC3\xA9"), "E9 74 E9 00"},
      {"number in a text field", kAlphaNumeric, Variant(std::int16_t{12}), "31 32 00 00"},
      {"Boolean true", kBoolean, Variant(true), "FF FF"},
      {"DIcon -2", kDIcon, Variant(std::int16_t{-2}), "FF FE"},
      {"DIcon as text", kDIcon, Variant("300"), "01 2C"},
      {"Boolean as text True", kBoolean, Variant(" true "), "FF FF"},
      {"Boolean as a number", kBoolean, Variant(5), "00 05"},
      {"Date 1904-01-02", kDate, Variant::Date(1463), "00 00 00 01"},
      {"Date 1903-12-31", kDate, Variant::Date(1461), "FF FF FF FF"},
      {"Date with a time of day", kDate, Variant::Date(1463.75), "00 00 00 01"},
      {"Date as text", kDate, Variant("1/2/1904"), "00 00 00 01"},
      {"Time 13:45:30", kTime, Variant::Date(TimeSerial(13, 45, 30)), "00 00 03 39"},
      {"Time as text", kTime, Variant("1:45:30 PM"), "00 00 03 39"},
      {"Time with a date", kTime, Variant::Date(37636.75), "00 00 04 38"},
      {"Alarm 2001-01-01", kAlarm, Variant::Date(36892), "B6 75 79 00"},
      {"Alarm 2001-01-01 00:01", kAlarm, Variant::Date(36892 + 1.0 / 1440), "B6 75 79 3C"},
      {"Alarm as text", kAlarm, Variant("2001-01-01 00:01:00"), "B6 75 79 3C"},
      {"Alarm at its first instant", kAlarm, Variant::Date(1462), "00 00 00 00"},
      {"Alarm at its last instant", kAlarm,
       Variant::Date(DateSerial(2040, 2, 6) + TimeSerial(6, 28, 15)), "FF FF FF FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Written w = WriteOneField(c.code, c.value);
    const Bytes expected = Hex(c.data);
    EXPECT_EQ(w.data, expected);
    // Finds the size expected in the descriptor. Text whose bytes end in two zeros has its own
    // terminator plus a padding byte: 61 62 00 00 counts as 3, while 61 62 63 00 counts as 4. The
    // check on the type code is needed because an alarm of 00 00 00 00 also ends in zeros, yet all
    // four bytes are data.
    const std::size_t unpadded = c.code == kAlphaNumeric && expected.size() % 2 == 0 &&
                                         expected.back() == 0 && expected[expected.size() - 2] == 0
                                     ? expected.size() - 1
                                     : expected.size();
    EXPECT_EQ(static_cast<std::size_t>(w.size), unpadded);
  }
}

TEST_F(WriterTest, DateAndAlarmTextBecomesADate) {
  // The text is read month first: 1/2/1904 is January 2, one day after day 1462. After the write
  // the field holds the date value, not the text.
  EXPECT_TRUE(WriteOneField(kDate, Variant("1/2/1904")).value_after == Variant::Date(1463));
  const Variant alarm = WriteOneField(kAlarm, Variant("1/1/2001")).value_after;
  EXPECT_TRUE(alarm == Variant::Date(36892));
  // Time text is written, not replaced.
  EXPECT_TRUE(WriteOneField(kTime, Variant("13:45")).value_after == Variant("13:45"));
}

TEST_F(WriterTest, SaveDropsFieldsWithoutValues) {
  const PicturePtr picture = testing_pdb::MakePicture(2, 2, {{0, 0, 0}});
  // A field is kept when its value can be stored and is not the empty one for its type. False and
  // 0 count as empty, also when given as the text "0"; text that is no date is dropped without an
  // error, and so is a plain number in a time field. A type code the writer does not know is
  // dropped as well, unlike in the byte stream, which refuses it.
  const struct {
    const char* what;
    std::int32_t code;
    Variant value;
    bool kept;
  } cases[] = {
      {"text", kAlphaNumeric, Variant("x"), true},
      {"empty text", kAlphaNumeric, Variant(""), false},
      {"empty value in a text field", kAlphaNumeric, Variant(), false},
      {"Boolean true", kBoolean, Variant(true), true},
      {"Boolean false", kBoolean, Variant(false), false},
      {"Boolean empty", kBoolean, Variant(), false},
      {"Boolean empty text", kBoolean, Variant(""), false},
      {"Boolean text True", kBoolean, Variant("True"), true},
      {"DIcon 0", kDIcon, Variant(std::int16_t{0}), false},
      {"DIcon 3", kDIcon, Variant(std::int16_t{3}), true},
      {"DIcon text 7", kDIcon, Variant("7"), true},
      {"DIcon text 0", kDIcon, Variant("0"), false},
      {"DIcon empty text", kDIcon, Variant(""), false},
      {"DIcon blank text", kDIcon, Variant("  "), false},
      {"Date", kDate, Variant::Date(40000), true},
      {"Date text", kDate, Variant("3/4/2005"), true},
      {"Date text that is no date", kDate, Variant("soon"), false},
      {"Date empty", kDate, Variant(), false},
      {"Time text", kTime, Variant("13:45"), true},
      {"Time number", kTime, Variant(0.5), false},
      {"Alarm", kAlarm, Variant::Date(36892), true},
      {"Alarm empty text", kAlarm, Variant(""), false},
      {"picture", kDINK, Variant(picture), true},
      {"no picture", kDINK, Variant::NoPicture(), false},
      {"picture field empty", kDINK, Variant(), false},
      {"unknown code", 9, Variant("x"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_pdb::TempFolder folder;
    qmDatabase db;
    auto record = std::make_shared<qmRecord>();
    record->Fields.Add("KEEP", kAlphaNumeric)->Value = Variant("k");
    // Placed between two fields that stay, so that a removal shifts a later field into its
    // position.
    record->Fields.Add("TEST", c.code)->Value = c.value;
    record->Fields.Add("LAST", kAlphaNumeric)->Value = Variant("l");
    db.Records.AddRecord(record);
    db.SaveDatabase(folder.File("d.pdb"));
    // The save removes the field from the caller's own record, not just from the bytes written.
    EXPECT_EQ(record->Fields.Count(), c.kept ? 3 : 2);
    EXPECT_EQ(record->Fields.Exists(Variant("TEST")), c.kept);
    EXPECT_TRUE(record->Fields.Exists(Variant("LAST")));  // examined after a removal too
    qmDatabase back;
    back.ReadDatabase(folder.File("d.pdb"));
    EXPECT_EQ(back.Records.Item(1)->Fields.Count(), c.kept ? 3 : 2);
  }
}

// A loop that steps on after a removal would skip the field that moved up. Three droppable fields
// in a row, each of another type, show that none is skipped.
TEST_F(WriterTest, ConsecutiveValuelessFieldsAreAllDropped) {
  testing_pdb::TempFolder folder;
  qmDatabase db;
  auto record = std::make_shared<qmRecord>();
  record->Fields.Add("AAAA", kDIcon)->Value = Variant(std::int16_t{0});
  record->Fields.Add("BBBB", kAlphaNumeric)->Value = Variant("");
  record->Fields.Add("CCCC", kDate)->Value = Variant("no date");
  db.Records.AddRecord(record);
  db.SaveDatabase(folder.File("d.pdb"));
  EXPECT_EQ(record->Fields.Count(), 0);
  // The emptied record itself stays and is written as a field count of zero: 78 + 8 + 2 bytes.
  EXPECT_EQ(testing_pdb::ReadFileBytes(folder.File("d.pdb")).size(), 78u + 8 + 2);
}

TEST_F(WriterTest, BooleanTextThatIsNoTruthValueIsATypeMismatch) {
  testing_pdb::TempFolder folder;
  qmDatabase db;
  auto record = std::make_shared<qmRecord>();
  // Blank text or text that is no date just drops its field, but text such as "many" in a numeric
  // field stops the save with error 13.
  record->Fields.Add("ICON", kDIcon)->Value = Variant("many");
  db.Records.AddRecord(record);
  const auto error = ErrorOf([&] { db.SaveDatabase(folder.File("d.pdb")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 13);
  // The failed save must not leave a file at the target path, not even an empty one.
  EXPECT_FALSE(OrdinaryFileExists(folder.File("d.pdb")));
}

TEST_F(WriterTest, UnknownTypeCodeInTheByteStreamIsRefusedNamingTheField) {
  qmDatabase db;
  // This empty record comes first so that the message has to say "Record 2", which shows that
  // records are numbered from 1 and not just reported as the first.
  db.Records.AddRecord(std::make_shared<qmRecord>());
  auto record = std::make_shared<qmRecord>();
  record->Fields.Add("ODD1", 7)->Value = Variant("x");
  db.Records.AddRecord(record);
  const auto error = ErrorOf([&] { db.SaveDatabaseByteStream(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 5);
  EXPECT_EQ(error->Description(), "Record 2, field ODD1: the type code 7 cannot be stored.");
}

TEST_F(WriterTest, OverflowsOfTheFileLayout) {
  const struct {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing and get the
    // database as an argument.
    void (*fill)(qmDatabase&);
  } cases[] = {
      {"version above 16 bits", [](qmDatabase& db) { db.Version = 32768; }},
      {"version below 16 bits", [](qmDatabase& db) { db.Version = -32769; }},
      {"text of 32767 characters plus its zero byte",
       [](qmDatabase& db) {
         auto r = std::make_shared<qmRecord>();
         // The terminating zero counts: 32767 + 1 = 32768, one more than a signed 16-bit size can
         // hold.
         r->Fields.Add("LONG", kAlphaNumeric)->Value = Variant(std::string(32767, 'x'));
         db.Records.AddRecord(r);
       }},
      {"Alarm before 1904",
       [](qmDatabase& db) {
         auto r = std::make_shared<qmRecord>();
         // Half a day before 1462, so the count of seconds would be negative.
         r->Fields.Add("ALRM", kAlarm)->Value = Variant::Date(1461.5);
         db.Records.AddRecord(r);
       }},
      {"Alarm after 2040-02-06 06:28:15",
       [](qmDatabase& db) {
         auto r = std::make_shared<qmRecord>();
         // One second past the last alarm, which makes the count 2^32, too large for 32 unsigned
         // bits.
         r->Fields.Add("ALRM", kAlarm)->Value =
             Variant::Date(DateSerial(2040, 2, 6) + TimeSerial(6, 28, 16));
         db.Records.AddRecord(r);
       }},
      {"more than 32767 records",
       [](qmDatabase& db) {
         // The records are empty so that only their number can cause the error: 32768 is one above
         // the signed 16-bit limit, though it would fit an unsigned field.
         for (int i = 0; i < 32768; ++i) db.Records.AddRecord(std::make_shared<qmRecord>());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmDatabase db;
    c.fill(db);
    const auto error = ErrorOf([&] { db.SaveDatabaseByteStream(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 6);
  }
}

// The counterpart of the overflow test, with values just inside the limits. The text takes 32766 +
// 1 = 32767 bytes, 0x7FFF in the descriptor at 94, and one padding byte makes 32768 in the file.
// Version -32768 is stored as 0x8000, hence 0x80 at offset 34.
TEST_F(WriterTest, LimitsThemselvesAreWritten) {
  qmDatabase db;
  db.Version = -32768;
  auto r = std::make_shared<qmRecord>();
  r->Fields.Add("LONG", kAlphaNumeric)->Value = Variant(std::string(32766, 'x'));
  db.Records.AddRecord(r);
  const Bytes file = db.SaveDatabaseByteStream();
  EXPECT_EQ(file.size(), 78u + 8 + 2 + 8 + 32768);
  EXPECT_EQ(file[34], 0x80);
  EXPECT_EQ(file[94], 0x7F);
  EXPECT_EQ(file[95], 0xFF);
}

TEST_F(WriterTest, DatabaseReadAndWrittenKeepsItsStoredDates) {
  testing_pdb::TestHeader h;
  // These attributes are not carried over: the expected bytes below show 00 08 at offset 32. The
  // version and the two dates come through unchanged, and the modification number goes from 7 to
  // 8.
  h.attributes = 0x0041;
  h.mods = 7;
  qmDatabase db;
  db.ReadDatabaseBytes(testing_pdb::BuildPdb({}, h), "x.pdb");
  const Bytes file = db.SaveDatabaseByteStream();
  EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 52),
            Hex("00 08 00 01 11 22 33 44 55 66 77 88 00 00 00 00 00 00 00 08"));
}

TEST_F(WriterTest, NamesAndCodesAreCutAndFilled) {
  qmDatabase db;
  db.SetName(std::string(33, 'N'));
  // In memory the name may have 32 characters; the file has room for one less, because its last
  // byte is the terminator. A name of full length is therefore shortened by saving and reading
  // back.
  EXPECT_EQ(db.Name(), std::string(32, 'N'));
  db.SetCreator("creator");
  EXPECT_EQ(db.Creator(), "crea");
  db.DataType = "Da";
  Bytes file = db.SaveDatabaseByteStream();
  // Palm OS keeps 31 bytes of the name and a terminating zero.
  Bytes name(31, 'N');
  name.push_back(0);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), name);
  // Short codes are filled up with zero bytes to four: "Da" becomes 44 61 00 00. Long ones were
  // already cut when set.
  EXPECT_EQ(Bytes(file.begin() + 60, file.begin() + 68), Hex("44 61 00 00 63 72 65 61"));
  qmDatabase back;
  back.ReadDatabaseBytes(file, "x.pdb");
  EXPECT_EQ(back.Name(), std::string(31, 'N'));
  // The explicit length 4 is needed, since the literal would otherwise end at its first zero byte.
  // The filling zeros stay part of the type after reading.
  EXPECT_EQ(back.DataType, std::string("Da\0\0", 4));

  // A file written elsewhere with 32 name bytes and no zero is still read whole.
  file[31] = 'N';
  qmDatabase other;
  other.ReadDatabaseBytes(file, "x.pdb");
  EXPECT_EQ(other.Name(), std::string(32, 'N'));
}

TEST_F(WriterTest, NameCutEndsOnACharacterOfTheCodePage) {
  struct Case {
    const char* code_page;
    std::string character;   // UTF-8
    std::size_t bytes_each;  // in the code page
  };
  for (const Case& c : {Case{"windows-1252", "\xC3\xA9", 1},  // é
                        Case{"CP932", "\xE3\x83\xA1", 2}}) {  // メ
    qmDatabase db(WithCodePage(c.code_page));
    std::string name;
    for (int i = 0; i < 40; ++i) name += c.character;
    db.SetName(name);
    const Bytes file = db.SaveDatabaseByteStream();
    // The limit is 31 bytes, but a character may not be split. With one byte each, 31 fit; with
    // two bytes each, 31 / 2 * 2 = 30, so bytes 30 and 31 are both zero.
    const std::size_t kept = 31 / c.bytes_each * c.bytes_each;  // whole characters only
    for (std::size_t i = 0; i < 32; ++i) {
      EXPECT_EQ(file[i] == 0, i >= kept) << c.code_page << " byte " << i;
    }
    // The reader needs the same code page as the writer, or the name bytes would decode to other
    // characters.
    qmDatabase back(WithCodePage(c.code_page));
    back.ReadDatabaseBytes(file, "x.pdb");
    std::string expected;
    for (std::size_t i = 0; i < kept / c.bytes_each; ++i) expected += c.character;
    EXPECT_EQ(back.Name(), expected) << c.code_page;
  }
}

TEST_F(WriterTest, SavingTwiceGivesTheSameBytesButForSeedAndIds) {
  testing_pdb::TempFolder folder;
  qmDatabase db;
  FillExample(db, true);
  auto second = std::make_shared<qmRecord>();
  // The first save turns this text into a date and drops ICON, so the second save starts from
  // changed records. Equal files show that neither change alters what is written, and that Mods
  // does not grow from save to save.
  second->Fields.Add("DATE", kDate)->Value = Variant("7/4/1999");
  second->Fields.Add("ICON", kDIcon)->Value = Variant(std::int16_t{0});
  db.Records.AddRecord(second);
  db.SaveDatabase(folder.File("a.pdb"));
  db.SaveDatabase(folder.File("b.pdb"));
  Bytes a = testing_pdb::ReadFileBytes(folder.File("a.pdb"));
  Bytes b = testing_pdb::ReadFileBytes(folder.File("b.pdb"));
  CheckAndBlankSeed(a, 2);
  CheckAndBlankSeed(b, 2);
  EXPECT_EQ(a, b);
}

TEST_F(WriterTest, SaveReplacesALongerFileWholly) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("d.pdb");
  // Longer than the new file of 100 bytes, so any rest of the old content would show in the size.
  testing_pdb::WriteFileBytes(path, Bytes(5000, 0xAB));
  qmDatabase db;
  FillExample(db, false);
  db.SaveDatabase(path);
  EXPECT_EQ(testing_pdb::ReadFileBytes(path).size(), 100u);
}

TEST_F(WriterTest, FailedSaveLeavesTheOldFileIntact) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("d.pdb");
  const Bytes old(300, 0x5A);
  testing_pdb::WriteFileBytes(path, old);
  qmDatabase db;
  FillExample(db, true);
  // The new file would take 110 bytes, so a limit of 50 makes the write fail partway instead of
  // before or after it.
  testing::FailingFileWrite failing(50);
  const auto error = ErrorOf([&] { db.SaveDatabase(path, failing); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 75);
  EXPECT_EQ(testing_pdb::ReadFileBytes(path), old);
}

// Enough records for the file to go to disk in many pieces and for the field data to
// outgrow one block of the writer's pool (1 MiB), with odd-sized data that a padding byte
// follows, and pictures here and there.
void FillLarge(qmDatabase& db, int records) {
  db.SetName("Large");
  db.DataType = "DATA";
  db.SetCreator("abcd");
  for (int i = 1; i <= records; ++i) {
    auto record = std::make_shared<qmRecord>();
    // The length runs through 97 different values, giving both odd and even sizes. At least 301
    // characters and a zero byte per record make over 1.2 million bytes of text in 4000 records,
    // which is more than 1 MiB.
    record->Fields.Add("TEXT", kAlphaNumeric)->Value =
        Variant(std::to_string(i) + std::string(static_cast<std::size_t>(i % 97 + 300), 'v'));
    // True for every third record only; in the others the field is dropped by SaveDatabase, so
    // neighbouring records differ in their number of fields.
    record->Fields.Add("FLAG", kBoolean)->Value = Variant(i % 3 == 0);
    if (i % 100 == 1) {
      const qmFieldPtr picture = record->Fields.Add("PICT", kDINK);
      picture->Value = Variant(testing_pdb::MakePicture(7 + i % 5, 3, {{255, 0, 0}, {0, 0, 0}}));
      picture->Depth = 8;
    }
    db.Records.AddRecord(record);
  }
}

TEST_F(WriterTest, ALargeDatabaseSavedInPiecesIsTheImageMadeInMemory) {
  constexpr int kRecords = 4000;
  testing_pdb::TempFolder folder;
  qmDatabase db;
  FillLarge(db, kRecords);
  // The file is saved before the image is made, because this save removes the false FLAG fields.
  // The image and the later comparison of field counts then work on the same reduced records.
  db.SaveDatabase(folder.File("large.pdb"));
  Bytes saved = testing_pdb::ReadFileBytes(folder.File("large.pdb"));
  Bytes image = db.SaveDatabaseByteStream();
  // Each record takes at least 8 + 2 + 8 + 302 = 320 bytes with its entry, so 4000 of them need
  // 1280000; a smaller file would mean lost data.
  ASSERT_GT(saved.size(), 1200000u);
  CheckAndBlankSeed(saved, kRecords);
  CheckAndBlankSeed(image, kRecords);
  EXPECT_EQ(saved, image);

  // Read back, every record holds its own values, across the blocks of the pool.
  qmDatabase back;
  back.ReadDatabaseBytes(saved, "large.pdb");
  ASSERT_EQ(back.Records.Count(), kRecords);
  // Counts from 1, like the item numbers, so that it can be used both to look up the original and
  // to tell which records have a picture.
  int i = 0;
  for (const qmRecordPtr& record : back.Records) {
    ++i;
    const qmRecordPtr& original = db.Records.Item(Variant(i));
    ASSERT_EQ(record->Fields.Count(), original->Fields.Count()) << "record " << i;
    EXPECT_EQ(record->Fields.Item(Variant("TEXT"))->TextValue(RegionalSettings{}),
              original->Fields.Item(Variant("TEXT"))->TextValue(RegionalSettings{}))
        << "record " << i;
    if (i % 100 == 1) {
      EXPECT_EQ(record->Fields.Item(Variant("PICT"))->Value.ToPicture()->Width(), 7 + i % 5)
          << "record " << i;
    }
  }
}

TEST_F(WriterTest, ASaveFailingInALaterPieceLeavesTheOldFileAndNoTemporary) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("d.pdb");
  qmDatabase db;
  FillLarge(db, 4000);
  db.SaveDatabase(path);  // its length, without the fields the save drops
  const std::size_t length = testing_pdb::ReadFileBytes(path).size();
  const Bytes old(300, 0x5A);
  testing_pdb::WriteFileBytes(path, old);
  // One failure in the middle and one with a single byte left, when nearly the whole file has been
  // written. The length stays valid for both, as the first save has already dropped the fields
  // that would be dropped.
  for (const std::size_t after : {length / 2, length - 1}) {
    SCOPED_TRACE(after);
    testing::FailingFileWrite failing(after);
    const auto error = ErrorOf([&] { db.SaveDatabase(path, failing); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 75);
    EXPECT_EQ(testing_pdb::ReadFileBytes(path), old);
    // Counts the entries in the folder. Only the old file may be there; a leftover temporary file
    // would make it 2.
    EXPECT_EQ(std::distance(
                  std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                  std::filesystem::directory_iterator()),
              1);
  }
}

// In a double-byte code page a text field is sized in bytes, so it is stored whole and
// reads back unchanged; the 32767 limit counts bytes too.
TEST_F(WriterTest, MultiByteCodePageTextIsSizedInBytes) {
  const SettingsPtr cp932 = WithCodePage("CP932");
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters, four bytes
  const Written w = WriteOneField(kAlphaNumeric, Variant(nihon), cp932);
  // Four bytes in the code page plus the zero. Counting characters would give 3 and cut the text;
  // the sixth byte in the data is padding.
  EXPECT_EQ(w.size, 5);
  EXPECT_EQ(w.data, Hex("93 FA 96 7B 00 00"));
  EXPECT_TRUE(pdb::DecodeFieldValue(kAlphaNumeric, Hex("93 FA 96 7B 00"), *cp932) ==
              Variant(nihon));

  std::string long_text;
  // Takes the first character, three bytes in UTF-8 but two in CP932. As 16384 * 2 + 1 = 32769 the
  // text is too long in bytes, while its 16384 characters alone would pass a limit of 32767.
  for (int i = 0; i < 16384; ++i) long_text += nihon.substr(0, 3);  // 16384 characters
  const auto error = ErrorOf([&] { WriteOneField(kAlphaNumeric, Variant(long_text), cp932); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 6);
}

TEST(UniqueIdSeed, FractionOfTheDayInMillionths) {
  // The seed is the fraction of the day times 1000000, rounded to a whole number. 27 seconds give
  // exactly 312.5 and 81 seconds 937.5; the first goes down to 312 and the second up to 938, which
  // tells rounding to even from rounding halves up or cutting them off.
  const struct {
    DateTime now;
    std::uint32_t seed;
  } cases[] = {
      {0, 0},
      {0.5, 500000},
      {36892.25, 250000},  // the date does not count
      {TimeSerial(23, 59, 59), 999988},
      {TimeSerial(0, 0, 27), 312},  // 312.5: half to even
      {TimeSerial(0, 1, 21), 938},  // 937.5: half to even
      {TimeSerial(0, 0, 1), 12},    // 11.57
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pdb::UniqueIdSeedAt(c.now), c.seed) << c.now;
  }
}

}  // namespace
}  // namespace quillmate
