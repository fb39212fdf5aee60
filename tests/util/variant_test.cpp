/*
 * Checks the value type that holds empty, Boolean, integer, floating-point, date, text or picture
 * content and converts between them. Conversions that depend on regional forms take the settings
 * as an argument, and a failed one throws an error whose number the tests compare. The tests go
 * from single conversions to agreement between related methods, and then to copying and moving
 * across every pair of sample kinds.
 */
#include "util/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/error.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// Runs the action and turns a thrown QmError into its number, with 0 for no error. Other exception
// types pass through and fail the test.
int ErrorNumberOf(auto&& action) {
  try {
    action();
  } catch (const QmError& e) {
    return e.Number();
  }
  return 0;
}

// The US forms: M/d/yyyy, h:mm:ss tt, '.' before decimals.
const RegionalSettings kUs;

class VariantTest : public ::testing::Test {};

TEST_F(VariantTest, ToTextByType) {
  // Doubles are shown with fewer digits than they hold: 0.1 + 0.2 is stored as 0.30000000000000004
  // but must read "0.3". Exponents carry no padding zeros, as in "1E-5".
  struct Case {
    Variant value;
    std::string text;
  } cases[] = {
      {Variant(), ""},
      {Variant("abc"), "abc"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(std::int16_t{-2}), "-2"},
      {Variant(123456), "123456"},
      {Variant(0.5), "0.5"},
      {Variant(-3.0), "-3"},
      {Variant(1e20), "1E+20"},
      {Variant(1e-5), "1E-5"},
      {Variant(0.1 + 0.2), "0.3"},
      {Variant::Date(1462), "1/1/1904"},
      {Variant::Date(0.75), "6:00:00 PM"},
      {Variant::Date(0), "12:00:00 AM"},
      {Variant::Date(36892.5), "1/1/2001 12:00:00 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToText(kUs), c.text);
}

TEST_F(VariantTest, ToDoubleAndNumericReading) {
  // True counts as -1, not 1. Text may also be hexadecimal after &H: "&H1F" is 1 * 16 + 15 = 31.
  struct Case {
    Variant value;
    bool numeric;
    double number;
  } cases[] = {
      {Variant(), true, 0},
      {Variant(true), true, -1},
      {Variant(false), true, 0},
      {Variant("42"), true, 42},
      {Variant(" -1.5 "), true, -1.5},
      {Variant("1,000"), true, 1000},
      {Variant("1e3"), true, 1000},
      {Variant("&H1F"), true, 31},
      {Variant(2.25), true, 2.25},
      {Variant(std::int16_t{7}), true, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.IsNumeric(kUs), c.numeric) << c.value.ToText(kUs);
    EXPECT_DOUBLE_EQ(c.value.ToDouble(kUs), c.number) << c.value.ToText(kUs);
  }
  // Empty text is refused here, although an empty Variant counts as numeric and converts to 0.
  for (const char* text : {"abc", "", "1.2.3", "12abc", "e5", "-", "1e"}) {
    EXPECT_FALSE(Variant(text).IsNumeric(kUs)) << text;
    EXPECT_EQ(ErrorNumberOf([&] { (void)Variant(text).ToDouble(kUs); }), err::kTypeMismatch)
        << text;
  }
  EXPECT_FALSE(Variant::Date(5).IsNumeric(kUs));
  EXPECT_DOUBLE_EQ(Variant::Date(5.25).ToDouble(kUs), 5.25);
}

// Text is read as the words true and false or as a number, where anything but zero is true. "yes"
// is neither, so it throws.
TEST_F(VariantTest, ToBool) {
  EXPECT_TRUE(Variant("True").ToBool(kUs));
  EXPECT_TRUE(Variant(" true ").ToBool(kUs));
  EXPECT_FALSE(Variant("FALSE").ToBool(kUs));
  EXPECT_TRUE(Variant("-1").ToBool(kUs));
  EXPECT_TRUE(Variant(2).ToBool(kUs));
  EXPECT_FALSE(Variant().ToBool(kUs));
  EXPECT_FALSE(Variant("0").ToBool(kUs));
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("yes").ToBool(kUs); }), err::kTypeMismatch);
}

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0. The range is
// checked after rounding, so 32767.4 still fits, but 32767.5 becomes 32768 and overflows.
TEST_F(VariantTest, IntegerConversionsRoundHalfToEvenAndOverflow) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {32767.4, 32767}};
  for (const Case& c : cases) EXPECT_EQ(Variant(c.in).ToInt16(kUs), c.out) << c.in;
  EXPECT_EQ(Variant(true).ToInt16(kUs), -1);
  EXPECT_EQ(Variant("12.5").ToInt16(kUs), 12);
  EXPECT_EQ(Variant().ToInt16(kUs), 0);
  for (double out_of_range : {32767.5, 32768.0, -32769.0, 1e300}) {
    EXPECT_EQ(ErrorNumberOf([&] { (void)Variant(out_of_range).ToInt16(kUs); }), err::kOverflow)
        << out_of_range;
  }
  EXPECT_EQ(Variant(-32768.0).ToInt16(kUs), -32768);
  // NaN compares false with both limits, so a check that only asks whether the value is too small
  // or too large would let it through to the integer cast.
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(std::nan("")).ToInt16(kUs); }), err::kOverflow);
  EXPECT_EQ(Variant(2147483647.0).ToInt32(kUs), 2147483647);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(2147483648.0).ToInt32(kUs); }), err::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("x").ToInt16(kUs); }), err::kTypeMismatch);
}

TEST_F(VariantTest, DatesFromTextAndNumbers) {
  EXPECT_TRUE(Variant("1/2/2004").IsDate(kUs));
  EXPECT_DOUBLE_EQ(Variant("1/2/2004").ToDate(kUs), DateSerial(2004, 1, 2));
  EXPECT_DOUBLE_EQ(Variant(36892.0).ToDate(kUs), 36892.0);
  EXPECT_FALSE(Variant("not a date").IsDate(kUs));
  // A number is not a date to IsDate, although ToDate accepts one as a day count, as 36892.0 shows
  // above.
  EXPECT_FALSE(Variant(5).IsDate(kUs));
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("not a date").ToDate(kUs); }), err::kTypeMismatch);
}

TEST_F(VariantTest, TryDateAgreesWithIsDateAndToDate) {
  const Variant values[] = {Variant("1/2/2004"),
                            Variant("7:10:00 AM"),
                            Variant("not a date"),
                            Variant::Date(36892.25),
                            Variant(5),
                            Variant(),
                            Variant::NoPicture()};
  for (const Variant& value : values) {
    // A marker that none of the dates among these values equals, so the else branch can tell
    // whether a failed reading wrote to the output.
    DateTime date = -1;
    const bool reads = value.TryDate(date, kUs);
    EXPECT_EQ(reads, value.IsDate(kUs)) << value.ToText(kUs);
    if (reads) {
      EXPECT_DOUBLE_EQ(date, value.ToDate(kUs)) << value.ToText(kUs);
    } else {
      EXPECT_DOUBLE_EQ(date, -1) << "left alone when it does not read as a date";
    }
  }
}

// Text, pictures and numbers share their room, so every change of kind must end the old
// content and start the new one whole, and copies must not share text.
// The conversions read and write numbers and dates in the forms of the settings they are
// given, and only those.
TEST_F(VariantTest, ConversionsFollowTheSettingsGiven) {
  // Swaps the two separators and the order of day and month, so the same text means something
  // else: "3.4.2003" is 3 April here, while "3/4/2003" is March 4 under the US forms.
  RegionalSettings german;
  german.short_date = "dd.MM.yyyy";
  german.long_time = "HH:mm:ss";
  german.decimal_separator = ',';
  german.thousands_separator = '.';
  EXPECT_EQ(Variant(0.5).ToText(german), "0,5");
  EXPECT_EQ(Variant(0.5).ToText(kUs), "0.5");
  EXPECT_EQ(Variant::Date(37636.75).ToText(german), "15.01.2003 18:00:00");
  EXPECT_EQ(Variant::Date(37636.75).ToText(kUs), "1/15/2003 6:00:00 PM");
  EXPECT_DOUBLE_EQ(Variant("1.234,5").ToDouble(german), 1234.5);
  EXPECT_DOUBLE_EQ(Variant("1,234.5").ToDouble(kUs), 1234.5);
  // Reads as 2.5 and then rounds to the even 2. With the comma taken as a thousands separator it
  // would be 25.
  EXPECT_EQ(Variant("2,5").ToInt16(german), 2);
  EXPECT_TRUE(Variant("3.4.2003").IsDate(german));
  EXPECT_DOUBLE_EQ(Variant("3.4.2003").ToDate(german), DateSerial(2003, 4, 3));
  EXPECT_DOUBLE_EQ(Variant("3/4/2003").ToDate(kUs), DateSerial(2003, 3, 4));
  EXPECT_FALSE(Variant("1/2/3/4").IsDate(german));
}

// The number a non-text value holds needs no settings; text and pictures have none.
TEST_F(VariantTest, NumberValueOfValuesThatHoldNumbers) {
  EXPECT_EQ(Variant().NumberValue(), 0);
  EXPECT_EQ(Variant(true).NumberValue(), -1);
  EXPECT_EQ(Variant(std::int16_t{7}).NumberValue(), 7);
  EXPECT_EQ(Variant(2.5).NumberValue(), 2.5);
  EXPECT_EQ(Variant::Date(36892.5).NumberValue(), 36892.5);
  // Refused even though the text is a plain number, because reading text needs settings and this
  // method takes none.
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("3").NumberValue(); }), err::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant::NoPicture().NumberValue(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, CopiesAndAssignmentsAcrossKinds) {
  auto picture = std::make_shared<Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3});
  // Too long for the buffer that common std::string implementations keep inside the object, so it
  // lives on the heap, where a leaked or doubly freed text can show up.
  const std::string long_text(100, 'x');
  const Variant kinds[] = {Variant(),          Variant(long_text),           Variant("short"),
                           Variant(true),      Variant(std::int16_t{-7}),    Variant(2.5),
                           Variant::Date(1.5), Variant(PicturePtr(picture)), Variant::NoPicture()};
  // Each of the nine samples is assigned over each of the nine, 81 pairs, first by copy and then
  // by move. This includes pairs of the same kind and the change from heap text to a picture and
  // back.
  for (const Variant& from : kinds) {
    for (const Variant& to : kinds) {
      Variant copied = to;
      copied = from;
      EXPECT_TRUE(copied == from);
      Variant moved = to;
      Variant source = from;
      moved = std::move(source);
      EXPECT_TRUE(moved == from);
      // Takes over the content of a value that was itself just assigned, so construction by move
      // is tested for each kind as well.
      Variant constructed(std::move(copied));
      EXPECT_TRUE(constructed == from);
    }
  }
  Variant text(long_text);
  Variant copy = text;
  // Replaces the copy's text with one of equal length. If the two shared storage, the original
  // would now read as y's.
  copy = Variant(std::string(100, 'y'));
  EXPECT_EQ(text.ToText(kUs), long_text);
  Variant self = text;
  // Assigning through a reference keeps compilers from warning about self-assignment. An operator
  // that ended the old content before copying would destroy its own source here.
  const Variant& alias = self;
  self = alias;
  EXPECT_EQ(self.ToText(kUs), long_text);
  EXPECT_EQ(picture.use_count(), 2) << "one in kinds, one here: no copy leaked or lost";
}

TEST_F(VariantTest, PicturesAreNotNumbersOrText) {
  auto picture = std::make_shared<Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3});
  Variant value{PicturePtr(picture)};
  EXPECT_TRUE(value.HoldsPicture());
  EXPECT_EQ(value.ToPicture(), picture);
  EXPECT_FALSE(Variant::NoPicture().HoldsPicture());
  // A value without a picture is still of the picture kind. IsPictureValue asks for the kind,
  // HoldsPicture for an actual picture.
  EXPECT_TRUE(Variant::NoPicture().IsPictureValue());
  EXPECT_EQ(ErrorNumberOf([&] { (void)value.ToDouble(kUs); }), err::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([&] { (void)value.ToText(kUs); }), err::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("x").ToPicture(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, EmptyCountsAsZeroAndEmptyText) {
  Variant empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.ToText(kUs), "");
  EXPECT_EQ(empty.ToDouble(kUs), 0);
  EXPECT_EQ(empty.ToInt32(kUs), 0);
  EXPECT_FALSE(empty.ToBool(kUs));
}

}  // namespace
}  // namespace quillmate
