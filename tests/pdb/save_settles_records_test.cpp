// SaveDatabase tests and stores each record in one walk, using the dates its keep test read
// from text; these tests hold it to what a test pass followed by the byte stream gives.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "format/field_data.h"
#include "model/qm_field.h"
#include "pdb/field_value_data.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

using testing_pdb::Bytes;
using testing_pdb::ErrorOf;

class SaveSettlesRecordsTest : public ::testing::Test {
 protected:
  const Settings settings_{};
};

struct DateCase {
  const char* what;
  std::int32_t code;
  Variant value;
};

// Date, Time and Alarm values, as text of many forms and as dates.
const std::vector<DateCase>& DateCases() {
  // Built once and shared by three tests. Several rows carry both a date and a time although the
  // field stores just one of them, and the date values have fractions for the same reason:
  // 40000.25 in a Date field, 37636.75 in a Time field.
  static const std::vector<DateCase> cases = {
      {"Date text", kDate, Variant("1/2/1904")},
      {"Date text with a time", kDate, Variant("3/4/2005 6:07:08 PM")},
      {"Date text before 1899-12-30", kDate, Variant("1/1/1800 6:00")},
      {"Date text, ISO with T", kDate, Variant("2001-02-03T04:05")},
      {"Date text, month name", kDate, Variant("March 4, 2005")},
      {"Date text, time alone", kDate, Variant("13:45")},
      {"Date value", kDate, Variant::Date(40000.25)},
      {"Time text", kTime, Variant("1:45:30 PM")},
      {"Time text with a date", kTime, Variant("3/4/2005 23:59:59")},
      {"Time text, seconds rounding up", kTime, Variant("11:59:59.9 PM")},
      {"Time text, hour and meridiem", kTime, Variant(" 7 am ")},
      {"Time value", kTime, Variant::Date(37636.75)},
      {"Alarm text", kAlarm, Variant("2001-01-01 00:01:00")},
      {"Alarm text, date alone", kAlarm, Variant("12/31/2039")},
      {"Alarm value", kAlarm, Variant::Date(36892.5)},
  };
  return cases;
}

// The tested field stands between two others, so a wrong length or a shifted byte also spoils what
// follows. TAIL is set from text and has to become a number. Each call makes a new record, so no
// two databases share one.
std::shared_ptr<qmRecord> RecordWith(std::int32_t code, const Variant& value) {
  auto record = std::make_shared<qmRecord>();
  record->Fields.Add("HEAD", kAlphaNumeric)->Value = Variant("h");
  record->Fields.Add("TEST", code)->Value = value;
  record->Fields.Add("TAIL", kDIcon)->Value = Variant("5");
  return record;
}

// The seed and the unique IDs blanked: they follow the clock.
Bytes WithoutSeed(Bytes file) {
  file[68] = file[69] = file[70] = file[71] = 0;
  const std::size_t n = (std::size_t{file[76]} << 8) | file[77];
  // An 8-byte entry ends in a 3-byte ID at 5 to 7. The offset in 0 to 3 and the attribute byte at
  // 4 are left as they are and so still get compared.
  for (std::size_t i = 0; i < n; ++i) file[78 + 8 * i + 5] = file[78 + 8 * i + 6] = 0;
  for (std::size_t i = 0; i < n; ++i) file[78 + 8 * i + 7] = 0;
  return file;
}

TEST_F(SaveSettlesRecordsTest, KeepTestGivesTheDateItReadFromText) {
  for (const DateCase& c : DateCases()) {
    SCOPED_TRACE(c.what);
    qmField field;
    field.Code = c.code;
    field.Value = c.value;
    // Filled when the keep test reads a date from text. A field that already holds a date leaves
    // it empty, as no text was read.
    std::optional<DateTime> text_date;
    EXPECT_TRUE(pdb::FieldHoldsValue(field, settings_, text_date));
    EXPECT_TRUE(pdb::FieldHoldsValue(field, settings_));
    if (c.value.IsText()) {
      ASSERT_TRUE(text_date.has_value());
      EXPECT_EQ(*text_date, c.value.ToDate(settings_.regional));
    } else {
      EXPECT_FALSE(text_date.has_value());
    }
  }
}

TEST_F(SaveSettlesRecordsTest, KeepTestGivesNoDateWhereItReadNone) {
  const DateCase cases[] = {
      {"Date text that is no date", kDate, Variant("soon")},
      {"Time text out of range", kTime, Variant("25:00")},
      {"Alarm empty", kAlarm, Variant()},
      {"Boolean text", kBoolean, Variant("True")},
      {"text that reads as a date in a text field", kAlphaNumeric, Variant("1/2/2003")},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.what);
    qmField field;
    field.Code = c.code;
    field.Value = c.value;
    std::optional<DateTime> text_date;
    // Agreement between the two overloads is what is asked here, not a particular verdict. The
    // last row is the trap: its text reads as a date, but the field is a text field, so no date
    // may be given.
    EXPECT_EQ(pdb::FieldHoldsValue(field, settings_, text_date),
              pdb::FieldHoldsValue(field, settings_));
    EXPECT_FALSE(text_date.has_value());
  }
}

TEST_F(SaveSettlesRecordsTest, SavedFileIsTheByteStreamOfTheKeptFields) {
  for (const DateCase& c : DateCases()) {
    SCOPED_TRACE(c.what);
    testing_pdb::TempFolder folder;
    qmDatabase saved;
    qmDatabase streamed;
    for (qmDatabase* db : {&saved, &streamed}) {
      db->SetName("Dates");
      db->Records.AddRecord(RecordWith(c.code, c.value));
      // A valueless field before the date, which the save drops.
      db->Records.AddRecord(RecordWith(c.code, c.value));
    }
    // Emptying HEAD here and removing it in the other database must lead to the same file, since
    // SaveDatabase drops a field without a value. The byte stream is given the fields as the save
    // would keep them.
    saved.Records.Item(2)->Fields.Item(Variant(1))->Value = Variant("");
    streamed.Records.Item(2)->Fields.Remove(Variant(1));

    saved.SaveDatabase(folder.File("d.pdb"));
    const Bytes file = testing_pdb::ReadFileBytes(folder.File("d.pdb"));
    const Bytes image = streamed.SaveDatabaseByteStream();
    EXPECT_EQ(WithoutSeed(file), WithoutSeed(image));

    for (int r = 1; r <= 2; ++r) {
      // Looked up by name, because TEST moves from position 2 to 1 in the second record once HEAD
      // is gone.
      const qmFieldPtr after = saved.Records.Item(r)->Fields.Item(Variant("TEST"));
      const qmFieldPtr expected = streamed.Records.Item(r)->Fields.Item(Variant("TEST"));
      EXPECT_EQ(after->Size, 4);
      EXPECT_TRUE(after->Value == expected->Value) << "record " << r;
      // Date and Alarm text becomes its date; Time text stays as written.
      EXPECT_EQ(after->Value.IsText(), c.code == kTime && c.value.IsText());
    }
  }
}

// What the export makes of a data file's text without a qmField: the keep verdict, the date
// it read and the data bytes are those of a field set from that text.
TEST_F(SaveSettlesRecordsTest, TextFieldsKeepAndStoreAsFieldsSetFromTheirTextDo) {
  struct TextCase {
    std::int32_t code;
    std::string text;
  };
  // Rows with nothing to keep stand beside rows that are kept, with blanks and letter case varied.
  // Codes 9 and -1 are given as bare numbers: no result is stated for them, just that both ways
  // agree.
  std::vector<TextCase> cases = {
      {kAlphaNumeric, ""},
      {kAlphaNumeric, "abc"},
      {kAlphaNumeric, "\xC3\xA9t\xC3\xA9"},
      {kAlphaNumeric, " "},
      {kBoolean, ""},
      {kBoolean, "yes"},
      {kBoolean, " TRUE "},
      {kBoolean, "-1"},
      {kBoolean, "no"},
      {kBoolean, "False"},
      {kDIcon, ""},
      {kDIcon, " \t"},
      {kDIcon, "7"},
      {kDIcon, " 3 "},
      {kDIcon, "True"},
      {kDIcon, "false"},
      {kDIcon, "0"},
      {kDIcon, "-32768"},
      {kDate, "soon"},
      {kTime, "25:00"},
      {kAlarm, ""},
      {9, "anything"},
      {-1, "1"},
  };
  for (const DateCase& c : DateCases()) {
    if (c.value.IsText()) cases.push_back({c.code, c.value.ToText(settings_.regional)});
  }
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " '" + c.text + "'");
    qmField field;
    field.Code = c.code;
    field.SetTextValue(c.text);
    std::optional<DateTime> field_date;
    const bool field_keeps = pdb::FieldHoldsValue(field, settings_, field_date);
    std::optional<DateTime> text_date;
    ASSERT_EQ(pdb::TextHoldsValue(c.code, c.text, settings_.regional, text_date), field_keeps);
    EXPECT_EQ(text_date, field_date);
    if (!field_keeps) continue;
    Bytes from_field;
    NearestPaletteColours nearest;
    // The date from the keep test is handed on, so that the text need not be read again when its
    // bytes are made.
    pdb::AppendFieldData(field, from_field, settings_, nearest, field_date);
    Bytes from_text;
    pdb::AppendTextFieldData(c.code, c.text, text_date, settings_, from_text);
    EXPECT_EQ(from_text, from_field);
  }
}

TEST_F(SaveSettlesRecordsTest, TextIsStoredAsItsCodePageWritesItWhateverThePage) {
  // Plain text is stored as it stands only where the code page keeps it so.
  const std::vector<std::string> texts = {"", "plain ~ text \\ +AGE- ~{~}", "caf\xC3\xA9",
                                          std::string(300, 'x')};
  // These pages differ in what they do to plain text: UTF-16LE takes two bytes for each of these
  // characters, and UTF-7 must escape a plus sign, which otherwise opens an encoded run.
  for (const char* name : {"windows-1252", "CP932", "SHIFT_JIS", "UTF-16LE", "UTF-7"}) {
    Settings settings;
    try {
      // A page the system lacks throws and is passed over, so the pages covered depend on where
      // the test runs.
      settings.code_page = CodePage::Named(name);
    } catch (const QmError&) {
      continue;  // not offered by this system
    }
    for (const std::string& text : texts) {
      Bytes out;
      pdb::AppendTextData(out, text, settings);
      // The closing zero is converted together with the text, as its length depends on the page:
      // UTF-16LE writes it as two bytes.
      const std::string expected = settings.code_page.ToAnsi(text + std::string(1, '\0'));
      EXPECT_EQ(std::string(out.begin(), out.end()), expected) << name << ": " << text;
    }
  }
}

TEST_F(SaveSettlesRecordsTest, TextFieldsFailAsFieldsSetFromTheirTextDo) {
  // A DIcon's text that is neither a number nor a truth value fails the keep test; text
  // too long for a field fails the data, and a number too large for 16 bits too.
  std::optional<DateTime> date;
  // Error 13 is a type mismatch and comes from the keep test; error 6 is an overflow and comes
  // later, when the data is made.
  const auto mismatch =
      ErrorOf([&] { pdb::TextHoldsValue(kDIcon, "many", settings_.regional, date); });
  ASSERT_TRUE(mismatch.has_value());
  EXPECT_EQ(mismatch->Number(), 13);
  qmField icon;
  icon.Code = kDIcon;
  icon.SetTextValue("many");
  const auto field_mismatch = ErrorOf([&] { pdb::FieldHoldsValue(icon, settings_); });
  ASSERT_TRUE(field_mismatch.has_value());
  EXPECT_EQ(field_mismatch->Number(), 13);

  Bytes out;
  // 40000 is past 32767, the largest signed 16-bit number, but below 65535. The two overflows that
  // follow thus show a signed limit, on the length of a text and on the value of a DIcon.
  const std::string long_text(40000, 'x');
  const auto overflow =
      ErrorOf([&] { pdb::AppendTextFieldData(kAlphaNumeric, long_text, {}, settings_, out); });
  ASSERT_TRUE(overflow.has_value());
  EXPECT_EQ(overflow->Number(), 6);
  const auto too_large =
      ErrorOf([&] { pdb::AppendTextFieldData(kDIcon, "40000", {}, settings_, out); });
  ASSERT_TRUE(too_large.has_value());
  EXPECT_EQ(too_large->Number(), 6);
}

TEST_F(SaveSettlesRecordsTest, DatesFollowTheShortDateOrderInForce) {
  Settings settings;
  // With the day first, 02.01.1904 is 2 January and is stored as 1. Read month first it would be 1
  // February, 31 days on, or 00 00 00 1F.
  settings.regional.short_date = "dd.MM.yyyy";
  testing::TempFolder folder;
  qmDatabase db(std::make_shared<const Settings>(settings));
  db.Records.AddRecord(RecordWith(kDate, Variant("02.01.1904")));
  db.SaveDatabase(folder.File("d.pdb"));
  const Bytes file = testing_pdb::ReadFileBytes(folder.File("d.pdb"));
  // Field data after the header, one entry, the field count and three descriptors: "h\0",
  // then the date: one day after 1904-01-01.
  ASSERT_GE(file.size(), 78u + 8 + 2 + 24 + 2 + 4);
  // 78 + 8 + 2 + 24 puts the data at 112, and the two bytes of HEAD put the date at 114.
  EXPECT_EQ(Bytes(file.begin() + 114, file.begin() + 118), testing_pdb::Hex("00 00 00 01"));
}

// With a separate test pass, record 2 would fail its test before record 1's data was made. Saving
// in one walk meets the overflow of record 1 first, so it must hold that error back and let a
// later error 13 take its place.
TEST_F(SaveSettlesRecordsTest, TypeMismatchInALaterRecordOutranksAnEarlierOverflow) {
  testing_pdb::TempFolder folder;
  qmDatabase db;
  auto first = std::make_shared<qmRecord>();
  first->Fields.Add("LONG", kAlphaNumeric)->Value = Variant(std::string(40000, 'x'));
  db.Records.AddRecord(first);
  auto second = std::make_shared<qmRecord>();
  second->Fields.Add("NONE", kAlphaNumeric)->Value = Variant("");
  second->Fields.Add("ICON", kDIcon)->Value = Variant("many");
  db.Records.AddRecord(second);

  const auto error = ErrorOf([&] { db.SaveDatabase(folder.File("d.pdb")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 13);
  EXPECT_EQ(second->Fields.Count(), 2);  // the record that failed its test stays whole
  EXPECT_FALSE(OrdinaryFileExists(folder.File("d.pdb")));
}

TEST_F(SaveSettlesRecordsTest, AfterAnOverflowEveryLaterRecordIsStillTested) {
  testing_pdb::TempFolder folder;
  qmDatabase db;
  auto first = std::make_shared<qmRecord>();
  first->Fields.Add("LONG", kAlphaNumeric)->Value = Variant(std::string(40000, 'x'));
  db.Records.AddRecord(first);
  auto second = std::make_shared<qmRecord>();
  second->Fields.Add("NONE", kAlphaNumeric)->Value = Variant("");
  second->Fields.Add("DATE", kDate)->Value = Variant("1/2/1904");
  second->Fields.Add("FLAG", kBoolean)->Value = Variant(false);
  db.Records.AddRecord(second);

  const auto error = ErrorOf([&] { db.SaveDatabase(folder.File("d.pdb")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 6);
  // NONE and FLAG are gone, as empty text and a False Boolean hold no value. Record 2 was thus
  // tested and trimmed even though record 1 had already made the save fail.
  ASSERT_EQ(second->Fields.Count(), 1);
  const qmFieldPtr date = second->Fields.Item(Variant(1));
  EXPECT_EQ(date->Name, "DATE");
  // Its data was never made, so its text was not replaced.
  EXPECT_TRUE(date->Value == Variant("1/2/1904"));
  EXPECT_FALSE(OrdinaryFileExists(folder.File("d.pdb")));
}

TEST_F(SaveSettlesRecordsTest, TruthWordsInNumberFieldsInAnyCase) {
  // Both field types take the same words and numbers: True is stored as -1, FF FF, and -2 as FF
  // FE. Blanks around a word are passed over, a tab is not. The accented and the longer word must
  // not pass as TRUE.
  const struct {
    const char* what;
    Variant value;
    const char* data;  // empty: a type mismatch
  } cases[] = {
      {"true, blanks around", Variant(" tRuE "), "FF FF"},
      {"FALSE", Variant("FALSE"), "00 00"},
      {"false, mixed case", Variant("fAlSe  "), "00 00"},
      {"a number", Variant(" 12 "), "00 0C"},
      {"a negative number", Variant("-2"), "FF FE"},
      {"accented letter", Variant("TRU\xC3\x89"), ""},
      {"longer word", Variant("TRUEST"), ""},
      {"tab is no blank here", Variant("\tTRUE"), ""},
  };
  for (const std::int32_t code : {kBoolean, kDIcon}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (code == kBoolean ? " (Boolean)" : " (DIcon)"));
      qmField field;
      field.Code = code;
      field.Value = c.value;
      // When encoding throws, the inner comparison never runs, so the empty data of a mismatch row
      // is not compared with anything.
      const auto error = ErrorOf(
          [&] { EXPECT_EQ(pdb::EncodeFieldData(field, settings_), testing_pdb::Hex(c.data)); });
      EXPECT_EQ(error.has_value() ? error->Number() : 0, *c.data ? 0 : 13);
    }
  }
}

TEST_F(SaveSettlesRecordsTest, TextFieldKeepsEveryValueButEmptyText) {
  // False, zero and midnight count as values in a text field, whereas a Boolean field holding
  // False is dropped on saving. A lone zero character is kept too, so text must be judged by its
  // length and not as a zero-terminated string.
  const struct {
    const char* what;
    Variant value;
    bool kept;
  } cases[] = {
      {"empty text", Variant(""), false},
      {"empty value", Variant(), false},
      {"one blank", Variant(" "), true},
      {"one zero character", Variant(std::string(1, '\0')), true},
      {"long text", Variant(std::string(100, 'x')), true},
      {"false", Variant(false), true},
      {"zero", Variant(0), true},
      {"midnight", Variant::Date(0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmField field;
    field.Code = kAlphaNumeric;
    field.Value = c.value;
    EXPECT_EQ(pdb::FieldHoldsValue(field, settings_), c.kept);
  }
}

}  // namespace
}  // namespace quillmate
