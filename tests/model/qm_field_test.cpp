/*
 * Checks how a field turns its value into text and text into a value, with the type code choosing
 * the rule in both directions. The two tables drive most of it: one sets code and value directly
 * and reads text, the other starts from a known value and writes text over it. The two directions
 * are not inverses for each code, and the later tests pin down where they differ. Stored text and
 * the lookup key are derived from the value text and the name.
 */
#include "model/qm_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// The expected dates and times below, such as 6:00:00 PM, hold for these default settings.
class FieldTextTest : public ::testing::Test {
 protected:
  RegionalSettings regional_;  // M/d/yyyy, h:mm:ss tt
};

// Sets the value directly instead of through SetTextValue, so a test can pair a code with a value
// that writing text does not produce, such as kBoolean with the number 2.
qmField MakeField(std::int32_t code, const Variant& value) {
  qmField field;
  field.Code = code;
  field.Value = value;
  return field;
}

// Depth starts at 8 rather than 0.
TEST(FieldTest, NewFieldHasItsInitialValues) {
  qmField field;
  EXPECT_EQ(field.Name, "");
  EXPECT_EQ(field.Code, 0);
  EXPECT_TRUE(field.Value.IsEmpty());
  EXPECT_EQ(field.Size, 0);
  EXPECT_EQ(field.Depth, 8);
}

struct ReadCase {
  const char* label;
  std::int32_t code;
  Variant value;
  std::string text;
};

TEST_F(FieldTextTest, ReadGivesTheValueAsTextByTypeCode) {
  const PicturePtr picture = test::SolidPicture(2, 2, 1, 2, 3);
  const ReadCase cases[] = {
      {"text", kAlphaNumeric, Variant("abc"), "abc"},
      {"integer", kAlphaNumeric, Variant(42), "42"},
      {"negative 16-bit", kAlphaNumeric, Variant(std::int16_t{-7}), "-7"},
      {"empty text field", kAlphaNumeric, Variant(), ""},
      {"icon number", kDIcon, Variant(std::int16_t{-2}), "-2"},
      {"icon empty", kDIcon, Variant(), ""},
      {"icon text", kDIcon, Variant("12"), "12"},
      {"true", kBoolean, Variant(true), "TRUE"},
      {"false", kBoolean, Variant(false), "FALSE"},
      {"non-zero number", kBoolean, Variant(std::int16_t{2}), "TRUE"},
      {"zero number", kBoolean, Variant(0), "FALSE"},
      {"empty boolean", kBoolean, Variant(), "FALSE"},
      {"boolean holding words", kBoolean, Variant("maybe"), ""},
      {"date", kDate, Variant::Date(36892), "1/1/2001"},
      {"date half day rounds to even", kDate, Variant::Date(36892.5), "1/1/2001"},
      {"date half day rounds up to even", kDate, Variant::Date(36893.5), "1/3/2001"},
      {"date from a number", kDate, Variant(36892.7), "1/2/2001"},
      {"date from numeric text", kDate, Variant("36892"), "1/1/2001"},
      {"date from date text", kDate, Variant("1/1/2001"), ""},
      {"date of day 1462", kDate, Variant::Date(1462), "1/1/1904"},
      {"date without a value", kDate, Variant(), ""},
      {"date beyond the calendar", kDate, Variant(1e12), ""},
      {"time of day", kTime, Variant(0.75), "6:00:00 PM"},
      {"time midnight", kTime, Variant(0.0), "12:00:00 AM"},
      {"time noon", kTime, Variant::Date(0.5), "12:00:00 PM"},
      {"time one whole day", kTime, Variant::Date(1.0), "12:00:00 AM"},
      {"time with a date", kTime, Variant::Date(37636.75), "6:00:00 PM"},
      {"time text", kTime, Variant("9:00"), ""},
      {"time without a value", kTime, Variant(), ""},
      {"picture", kDINK, Variant(picture), ""},
      {"no picture", kDINK, Variant::NoPicture(), ""},
      {"picture field holding text", kDINK, Variant("x.bmp"), ""},
      {"alarm date only", kAlarm, Variant::Date(36892), "1/1/2001"},
      {"alarm date and time", kAlarm, Variant::Date(36892 + 1.0 / 1440), "1/1/2001 12:01:00 AM"},
      {"alarm time only", kAlarm, Variant::Date(0.25), "6:00:00 AM"},
      {"alarm date text", kAlarm, Variant("1/1/2001 18:30"), "1/1/2001 6:30:00 PM"},
      {"alarm other text", kAlarm, Variant("soon"), "soon"},
      {"alarm without a value", kAlarm, Variant(), ""},
      {"alarm beyond the calendar", kAlarm, Variant::Date(-1e9), ""},
      {"unknown code", 7, Variant("abc"), ""},
      {"negative code", -1, Variant(5), ""},
  };
  // Longer than each expected text, so a tail left by an overwrite that does not shorten the
  // string would show.
  std::string reused = "what the last value left, longer than any value here";
  for (const ReadCase& c : cases) {
    EXPECT_EQ(MakeField(c.code, c.value).TextValue(regional_), c.text) << c.label;
    // Written into room kept from value to value, nothing of the last value remains.
    MakeField(c.code, c.value).TextValueInto(reused, regional_);
    EXPECT_EQ(reused, c.text) << c.label;
  }
}

struct WriteCase {
  std::int32_t code;
  std::string text;
  Variant value;
};

// Boolean text is trimmed and compared without regard to case: true, yes, 1 and -1 give true and
// the rest false, even "2", though the number 2 reads as TRUE. The other codes here keep the text
// unparsed, blanks included.
TEST_F(FieldTextTest, WriteSetsTheValueByTypeCode) {
  const WriteCase cases[] = {
      {kBoolean, "true", Variant(true)},
      {kBoolean, "TRUE", Variant(true)},
      {kBoolean, "  Yes  ", Variant(true)},
      {kBoolean, "yes", Variant(true)},
      {kBoolean, "1", Variant(true)},
      {kBoolean, "-1", Variant(true)},
      {kBoolean, " -1", Variant(true)},
      {kBoolean, "Y", Variant(false)},
      {kBoolean, "T", Variant(false)},
      {kBoolean, "0", Variant(false)},
      {kBoolean, "", Variant(false)},
      {kBoolean, "2", Variant(false)},
      {kBoolean, "yes please", Variant(false)},
      {kAlphaNumeric, " some text ", Variant(" some text ")},
      {kAlphaNumeric, "", Variant("")},
      {kDate, "1/1/2001", Variant("1/1/2001")},
      {kDate, "no date", Variant("no date")},
      {kTime, "9:00", Variant("9:00")},
      {kDIcon, "12", Variant("12")},
      {kAlarm, "1/1/2001 12:01", Variant("1/1/2001 12:01")},
      {99, "kept", Variant("kept")},
  };
  for (const WriteCase& c : cases) {
    // The starting number differs from each expected value, so a write that does nothing fails.
    qmField field = MakeField(c.code, Variant(12345));
    field.SetTextValue(c.text);
    EXPECT_EQ(field.Value, c.value) << "code " << c.code << " text '" << c.text << "'";
  }
}

// Text cannot become a picture, so the write is ignored whether the field holds a picture, no
// picture or nothing.
TEST_F(FieldTextTest, WriteLeavesAPictureFieldAsItWas) {
  const PicturePtr picture = test::SolidPicture(1, 1, 9, 9, 9);
  for (const Variant& before : {Variant(picture), Variant::NoPicture(), Variant()}) {
    qmField field = MakeField(kDINK, before);
    field.SetTextValue("C:\\pictures\\x.bmp");
    EXPECT_EQ(field.Value, before);
  }
}

// The write stores plain text, and a date field reads only numbers or numeric text as a day.
TEST_F(FieldTextTest, DateTextWrittenDoesNotReadBackAsADate) {
  qmField field = MakeField(kDate, Variant());
  field.SetTextValue("1/1/2001");
  EXPECT_EQ(field.TextValue(regional_), "");
}

TEST_F(FieldTextTest, BooleanRoundTripsThroughText) {
  qmField field = MakeField(kBoolean, Variant());
  field.SetTextValue("Yes");
  EXPECT_EQ(field.TextValue(regional_), "TRUE");
  field.SetTextValue("no");
  EXPECT_EQ(field.TextValue(regional_), "FALSE");
}

// The expected strings give their length because a literal with a zero character would otherwise
// end there. An empty value still yields the one zero.
TEST(FieldStoredTextTest, IsTheValueTextWithOneZeroCharacter) {
  EXPECT_EQ(MakeField(kAlphaNumeric, Variant("abc")).StoredText(RegionalSettings{}),
            std::string("abc\0", 4));
  EXPECT_EQ(MakeField(kAlphaNumeric, Variant()).StoredText(RegionalSettings{}),
            std::string(1, '\0'));
  EXPECT_EQ(MakeField(kAlphaNumeric, Variant(5)).StoredText(RegionalSettings{}),
            std::string("5\0", 2));
}

// Each character contributes its code in hexadecimal: D, a, t, e are 44, 61, 74, 65. A name under
// four characters has no key and raises error 5.
TEST(QmFieldKey, FollowsItsName) {
  const CodePage code_page_;
  qmField field;
  field.Name = "Date";
  EXPECT_EQ(field.Key(code_page_), "ID:44617465");
  field.Name = "x";
  EXPECT_EQ(test::ErrorNumberOf([&] { field.Key(code_page_); }), 5);
}

}  // namespace
}  // namespace quillmate
