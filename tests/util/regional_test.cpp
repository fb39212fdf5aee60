/*
 * Checks the date, time, number and text-order functions by calling them directly and comparing
 * the results with fixed values. A date is a double: the whole part counts days from 1899-12-30
 * and the fraction is the time of day. Most tests pass the fixture's settings to each parse or
 * format call, and those that need other forms first assign a changed copy to it. Formatting and
 * parsing are tested apart and then against each other, so that text written for a value reads
 * back as that value.
 */
#include "util/platform/regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/this_year.h"
#include "util/platform/calendar.h"

namespace quillmate {
namespace {

// googletest builds a new fixture for each test, so a test that replaces the settings leaves the
// defaults intact for the next one.
class RegionalTest : public ::testing::Test {
 protected:
  RegionalSettings regional_;  // M/d/yyyy, h:mm:ss tt
};

TEST_F(RegionalTest, DayCountLandmarks) {
  EXPECT_EQ(DateSerial(1899, 12, 30), 0);
  // Two days remain of 1899 after day 0 and 1900 was no leap year, so four years of 365 days
  // follow: 2 + 1460 = 1462.
  EXPECT_EQ(DateSerial(1904, 1, 1), 1462);
  EXPECT_EQ(DateSerial(2001, 1, 1), 36892);
  EXPECT_EQ(DateSerial(1899, 12, 29), -1);
  EXPECT_EQ(DateSerial(2004, 13, 1), DateSerial(2005, 1, 1));  // months run over
  EXPECT_EQ(DateSerial(2004, 3, 0), DateSerial(2004, 2, 29));  // day 0 is the day before
  int y, m, d;
  // One less than the 1462 of 1904-01-01, so the split has to step back over a month and a year at
  // once. Folding the parts into one number, 1903 * 10000 + 12 * 100 + 31, compares all three in a
  // single check.
  SplitDate(1461, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 19031231);
}

// A whole number shows the date alone, a value on day 0 shows the time alone, and anything else
// shows both. Below zero the fraction still runs forward: -1.25 is day -1, 12/29/1899, plus a
// quarter day, so 6:00 AM. The last case adds 59 seconds as an inexact binary fraction, where
// cutting off instead of rounding could show 58.
TEST_F(RegionalTest, GeneralDateForm) {
  struct Case {
    DateTime value;
    const char* text;
  } cases[] = {
      {0, "12:00:00 AM"},
      {0.5, "12:00:00 PM"},
      {0.75, "6:00:00 PM"},
      {1462, "1/1/1904"},
      {37636.75, "1/15/2003 6:00:00 PM"},
      {-1.25, "12/29/1899 6:00:00 AM"},
      {2958465, "12/31/9999"},
      {36892 + 59.0 / 86400, "1/1/2001 12:00:59 AM"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatGeneralDate(c.value, regional_), c.text) << c.value;
}

TEST_F(RegionalTest, OtherPatternsFromSettings) {
  RegionalSettings rs;
  rs.short_date = "dd.MM.yyyy";
  rs.long_time = "HH:mm:ss";
  regional_ = rs;
  EXPECT_EQ(FormatGeneralDate(37636.75, regional_), "15.01.2003 18:00:00");
  EXPECT_EQ(ParseDateTime("14.01.2003", regional_), DateSerial(2003, 1, 14));
  EXPECT_EQ(ParseDateTime("3.4.2003", regional_), DateSerial(2003, 4, 3));  // day first
}

// The designators are read as the settings stand at each reading, also after a change.
TEST_F(RegionalTest, DesignatorsFollowTheSettings) {
  EXPECT_EQ(ParseDateTime("7:10 pm", regional_), TimeSerial(19, 10));
  RegionalSettings rs;
  rs.am = "vorm";
  rs.pm = "nachm";
  regional_ = rs;
  EXPECT_EQ(ParseDateTime("7:10 NACHM", regional_), TimeSerial(19, 10));
  // An hour without minutes is enough once a designator follows it.
  EXPECT_EQ(ParseDateTime("7 Vorm", regional_), TimeSerial(7, 0));
  EXPECT_EQ(ParseDateTime("7:10 pm", regional_), TimeSerial(19, 10)) << "AM and PM always read";
  // Back to the defaults, the replaced designators must be forgotten: a word list kept from the
  // earlier readings would still accept "nachm".
  regional_ = RegionalSettings{};
  EXPECT_EQ(ParseDateTime("7:10 nachm", regional_), std::nullopt);
}

// Without a year, day and month keep the order the short date gives them.
TEST_F(RegionalTest, DayAndMonthWithoutYearFollowTheShortDate) {
  // Only the order of d and M in the pattern counts. The year's place is ignored, and "3/4" reads
  // with slashes even where the pattern has dots or dashes.
  const struct {
    const char* pattern;
    int month;
    int day;
  } cases[] = {{"M/d/yyyy", 3, 4}, {"d.M.yyyy", 4, 3}, {"yyyy-MM-dd", 3, 4}, {"yyyy-dd-MM", 4, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegionalSettings rs;
    rs.short_date = c.pattern;
    regional_ = rs;
    testing::ExpectReadsInThisYear("3/4", c.month, c.day, regional_);
  }
}

// Covers the forms accepted besides the settings' own: ISO dates, month names, a 24-hour clock and
// spaces around the text. Two-digit years split between 29 and 30: "1/2/29" is 2029 but "1/2/30"
// is 1930.
TEST_F(RegionalTest, ReadsAsDateOrTime) {
  struct Case {
    const char* text;
    DateTime value;
  } cases[] = {
      {"1/2/2004", DateSerial(2004, 1, 2)},
      {" 12/31/1999 ", DateSerial(1999, 12, 31)},
      {"2004-01-02", DateSerial(2004, 1, 2)},
      {"2004-01-02T13:45:30", DateSerial(2004, 1, 2) + TimeSerial(13, 45, 30)},
      {"1/2/29", DateSerial(2029, 1, 2)},
      {"1/2/30", DateSerial(1930, 1, 2)},
      {"January 5, 2004", DateSerial(2004, 1, 5)},
      {"5 Jan 2004", DateSerial(2004, 1, 5)},
      {"6:00:00 PM", TimeSerial(18, 0)},
      {"12:00:00 AM", 0},
      {"12:30 PM", TimeSerial(12, 30)},
      {"18:00", TimeSerial(18, 0)},
      {"9 am", TimeSerial(9, 0)},
      {"1/15/2003 6:00:00 PM", 37636.75},
      {"13/1/2004", DateSerial(2004, 1, 13)},  // cannot be a month: read day first
  };
  for (const Case& c : cases) {
    auto parsed = ParseDateTime(c.text, regional_);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    // The tolerance is in days: 1e-9 of a day is less than a tenth of a millisecond, so a result
    // one second off still fails.
    EXPECT_NEAR(*parsed, c.value, 1e-9) << c.text;
  }
  // Near misses that must give no value. "13/13/2004" fails in either order of day and month, "13
  // PM" exceeds the 12-hour clock, a bare "12" is neither date nor time, and the huge year must be
  // refused rather than overflow.
  for (const char* bad : {"", "abc", "13/13/2004", "2/30/2004", "25:00", "12:60", "1/2/3/4",
                          "13 PM", "12", "99999999999999/1/1", "Jan"}) {
    EXPECT_FALSE(ParseDateTime(bad, regional_).has_value()) << bad;
  }
}

// The text carries whole seconds only, so each value here falls on one. The last is a single
// second past midnight on day 10, the smallest time that must still appear beside a date.
TEST_F(RegionalTest, FormattedValuesReadBack) {
  for (DateTime value : {0.0, 0.25, 1462.0, 36892.5, 37636.75, 2958465.0, 10.0 + 1.0 / 86400}) {
    auto back = ParseDateTime(FormatGeneralDate(value, regional_), regional_);
    ASSERT_TRUE(back.has_value()) << value;
    EXPECT_NEAR(*back, value, 1e-9) << value;
  }
}

TEST_F(RegionalTest, ReadsAsNumber) {
  EXPECT_EQ(ParseNumber("42", regional_), 42);
  EXPECT_EQ(ParseNumber(" +3.5 ", regional_), 3.5);
  EXPECT_EQ(ParseNumber("-1", regional_), -1);
  EXPECT_EQ(ParseNumber("1,234.5", regional_), 1234.5);
  EXPECT_EQ(ParseNumber("2E2", regional_), 200);
  EXPECT_FALSE(ParseNumber("ID:41", regional_).has_value());
  EXPECT_FALSE(ParseNumber("NAME", regional_).has_value());
  EXPECT_FALSE(ParseNumber(".", regional_).has_value());
  RegionalSettings rs;
  rs.decimal_separator = ',';
  rs.thousands_separator = '.';
  regional_ = rs;
  EXPECT_EQ(ParseNumber("1.234,5", regional_), 1234.5);
}

// Compares exactly, without a tolerance. Sixteen nines lie above 2^53, where a double can't hold
// every integer, so the reading must round just as the compiler rounds the literal.
TEST_F(RegionalTest, WholeNumbersReadAsTheGeneralFormReadsThem) {
  // Whole numbers take a shorter road; these sit on both sides of its edges.
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"007", 7},
      {"- 12", -12},
      {"\t+0 ", 0},
      {"999999999999999", 999999999999999.0},
      {"9999999999999999", 9999999999999999.0},
      {"1.0", 1},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = ParseNumber(c.text, regional_);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, c.expected) << c.text;
  }
  // -0.0 == 0.0 holds, so an equality check would miss a lost sign. Reading the digits through an
  // integer would drop it.
  const std::optional<double> negative_zero = ParseNumber("-0", regional_);
  ASSERT_TRUE(negative_zero.has_value());
  EXPECT_TRUE(std::signbit(*negative_zero));
  EXPECT_FALSE(ParseNumber("-", regional_).has_value());
  EXPECT_FALSE(ParseNumber("12 3", regional_).has_value());
}

TEST_F(RegionalTest, UpperCaseAndCaseBlindOrder) {
  EXPECT_EQ(UpperCase("abc xyz"), "ABC XYZ");
  EXPECT_EQ(UpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");  // été
  // Only the sign of the result matters in these checks: punctuation comes before digits, digits
  // before letters, and a shorter text before a longer one that begins with it.
  EXPECT_EQ(CompareTextNoCase("apple", "APPLE"), 0);
  EXPECT_LT(CompareTextNoCase("apple", "Banana"), 0);
  EXPECT_GT(CompareTextNoCase("banana", "APPLE"), 0);
  EXPECT_LT(CompareTextNoCase("", "a"), 0);
  EXPECT_LT(CompareTextNoCase("ab", "abc"), 0);
  EXPECT_LT(CompareTextNoCase("9", "a"), 0);
  EXPECT_LT(CompareTextNoCase("-", "0"), 0);
  // Accented letters sort with their base letter, before the next letter.
  EXPECT_LT(CompareTextNoCase("\xC3\xA9t\xC3\xA9", "f"), 0);
  // The accent still breaks the tie, so the two words are neighbours but not equal.
  EXPECT_GT(CompareTextNoCase("\xC3\xA9t\xC3\xA9", "ete"), 0);
  // Broken UTF-8 is compared, never a crash, and still orders consistently.
  EXPECT_EQ(CompareTextNoCase("\xFF\xFE", "\xFF\xFE"), 0);
  // Swapping the arguments must negate the result exactly. Two zeros would satisfy this as well,
  // hence the check that follows.
  EXPECT_EQ(CompareTextNoCase("\xFF\xFE", "a"), -CompareTextNoCase("a", "\xFF\xFE"));
  EXPECT_NE(CompareTextNoCase("\xFF\xFE", "a"), 0);
}

TEST_F(RegionalTest, DateArithmetic) {
  DateTime base = 1462;  // 1904-01-01 00:00
  EXPECT_DOUBLE_EQ(DateAddSeconds(base, 3600), 1462 + 1.0 / 24);
  EXPECT_DOUBLE_EQ(DateAddHours(base, 36), 1463.5);
  // 36892 - 1462 = 35430 days of 86400 seconds each. The result is beyond a 32-bit int, so the
  // count must not pass through one.
  EXPECT_EQ(SecondsBetween(base, 36892), 3061152000.0);
  EXPECT_EQ(SecondsBetween(36892, base), -3061152000.0);
  EXPECT_EQ(HourOf(37636.75), 18);
  EXPECT_EQ(MinuteOf(TimeSerial(13, 45, 30)), 45);
  EXPECT_EQ(SecondOf(TimeSerial(13, 45, 30)), 30);
  EXPECT_DOUBLE_EQ(TimeSerial(24, 0), 1.0);
  // Before 1899-12-30 the fraction still counts forward within the day.
  EXPECT_DOUBLE_EQ(DateAddHours(-1, 6), -1.25);
  EXPECT_DOUBLE_EQ(DateAddHours(-1.25, 24), -0.25 + 0.5);  // 1899-12-30 06:00 is 0.25
}

}  // namespace
}  // namespace quillmate
