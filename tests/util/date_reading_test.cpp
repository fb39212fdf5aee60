// Lenient date and time reading at its edges: token limits, designators, words and the
// count of numbers a date may hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/this_year.h"
#include "util/platform/calendar.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

class DateReadingTest : public ::testing::Test {
 protected:
  // GoogleTest builds a fresh fixture object for each test, so a test that assigns other settings
  // here leaves the next test with the defaults again.
  RegionalSettings regional_;  // M/d/yyyy, h:mm:ss tt
};

// One text with the value it must read as.
struct ReadCase {
  std::string text;
  std::optional<DateTime> expected;  // nullopt: does not read as a date
};

// The assertion on has_value leaves only this helper when it fails, so both optionals hold a value
// where they are dereferenced, and the caller's loop still goes on to its next case.
void ExpectReads(const ReadCase& c, const RegionalSettings& regional) {
  const std::optional<DateTime> parsed = ParseDateTime(c.text, regional);
  ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "'" << c.text << "'";
  if (parsed) {
    // A second is about 1.16e-5 of a day, so this tolerance forgives rounding in the sums but not
    // a time that is one second off.
    EXPECT_NEAR(*parsed, *c.expected, 1e-9) << "'" << c.text << "'";
  }
}

TEST_F(DateReadingTest, NumbersOfUpToNineDigits) {
  // The limit counts digits written, not the size of the number: 000002004 has nine and reads as
  // 2004, while one more leading zero makes ten and the text is refused.
  const ReadCase cases[] = {
      {"1/2/000002004", DateSerial(2004, 1, 2)}, {"1/2/0000002004", std::nullopt},
      {"000000007:05", TimeSerial(7, 5)},        {"0000000007:05", std::nullopt},
      {"07:05:000000009", TimeSerial(7, 5, 9)},
  };
  for (const ReadCase& c : cases) ExpectReads(c, regional_);
}

TEST_F(DateReadingTest, HowManyNumbersADateHolds) {
  // Without a month name two or three numbers make a date; with one, one or two do. A lone number
  // is no date, and a number left over after a complete date or time refuses the whole text.
  const ReadCase cases[] = {
      {"1 2 2004", DateSerial(2004, 1, 2)},
      {"1 2 2004 5", std::nullopt},
      {"1/2/3/4 6:00 PM", std::nullopt},
      {"7", std::nullopt},
      {"Jan 5 2004", DateSerial(2004, 1, 5)},
      {"2004 Jan 5", DateSerial(2004, 1, 5)},
      {"Jan 5 2004 7", std::nullopt},
      {"Jan", std::nullopt},
      {"Jan Feb 5", std::nullopt},
      {"1/2/2004 6:00 PM 7", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c, regional_);
  // Two numbers, or a month and a day, are a date of this year.
  testing::ExpectReadsInThisYear("1-2", 1, 2, regional_);
  testing::ExpectReadsInThisYear("Jan 5", 1, 5, regional_);
}

TEST_F(DateReadingTest, WordsAreAsciiLettersInAnyCase) {
  // A month may be cut short to no fewer than three letters: "Janu" reads, "Ja" is too short and
  // "Janx" leaves the name. The weekday is not held against the date: January 5, 2004 was a
  // Monday, yet "tue" is accepted. The escapes are UTF-8 letters outside ASCII, and one of them
  // refuses the text even after a complete date.
  const ReadCase cases[] = {
      {"jAnUaRy 5, 2004", DateSerial(2004, 1, 5)},
      {"5 Janu 2004", DateSerial(2004, 1, 5)},
      {"5 Ja 2004", std::nullopt},
      {"5 Janx 2004", std::nullopt},
      {"Monday, January 5, 2004", DateSerial(2004, 1, 5)},
      {"tue 5 jan 2004", DateSerial(2004, 1, 5)},
      {"J\xC3\xA4n 5 2004", std::nullopt},
      {"5 Jan 2004 \xC3\xA9", std::nullopt},
      {"1/2/2004 t 6:00", DateSerial(2004, 1, 2) + TimeSerial(6, 0)},
      {"2004-01-02t06:00", DateSerial(2004, 1, 2) + TimeSerial(6, 0)},
  };
  for (const ReadCase& c : cases) ExpectReads(c, regional_);
}

TEST_F(DateReadingTest, MeridiemAfterATimeOrAnHour) {
  // The designator turns a bare number into an hour, so "7 P" is 19:00 and "12 a" is midnight,
  // 0.0. A fraction of a second is dropped: 7:10:05.5 gives 7:10:05.
  const ReadCase cases[] = {
      {"7:10 pm", TimeSerial(19, 10)},
      {"7:10PM", TimeSerial(19, 10)},
      {"7:10:05.5 a", TimeSerial(7, 10, 5)},
      {"7 P", TimeSerial(19, 0)},
      {"7P", TimeSerial(19, 0)},
      {"12 a", 0.0},
      {"12:15 p", TimeSerial(12, 15)},
      {"13:00 PM", std::nullopt},
      {"7:10  PM", std::nullopt},  // one blank at most before the designator
      {"7 pmx", std::nullopt},
      {"1/2/2004 7 pm", DateSerial(2004, 1, 2) + TimeSerial(19, 0)},
  };
  for (const ReadCase& c : cases) ExpectReads(c, regional_);
}

TEST_F(DateReadingTest, DesignatorsOfTheSettingsBesideTheUsualOnes) {
  RegionalSettings rs;
  rs.am = "vm";
  rs.pm = "nm";
  regional_ = rs;
  const ReadCase cases[] = {
      {"7 NM", TimeSerial(19, 0)},
      {"7:30 vm", TimeSerial(7, 30)},
      {"7 pm", TimeSerial(19, 0)},
      {"7 xm", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c, regional_);
  // Other settings, other designators.
  rs.pm = "ab";
  // The same texts must follow the settings of each call, so "nm", accepted a moment ago, is
  // refused once the settings name "ab".
  regional_ = rs;
  ExpectReads({"7 ab", TimeSerial(19, 0)}, regional_);
  ExpectReads({"7 nm", std::nullopt}, regional_);
}

TEST_F(DateReadingTest, LongestTextAndMostTokens) {
  // The date takes 8 characters, the blanks 49 and the time 7, which makes 64; the same text with
  // 50 blanks has 65 and is refused.
  const std::string blanks_64 = "1/2/2004" + std::string(49, ' ') + "6:00 PM";
  ASSERT_EQ(blanks_64.size(), 64u);
  ExpectReads({blanks_64, DateSerial(2004, 1, 2) + TimeSerial(18, 0)}, regional_);
  ExpectReads({"1/2/2004" + std::string(50, ' ') + "6:00 PM", std::nullopt}, regional_);
  // Blanks around do not count.
  ExpectReads({std::string(30, ' ') + blanks_64 + std::string(30, '\t'),
               DateSerial(2004, 1, 2) + TimeSerial(18, 0)},
              regional_);
  // 64 one-character tokens.
  std::string separators = "1/2/2004";
  while (separators.size() < 62) separators += ",";
  // Commas fill the text up to 62 characters and these two bring it to 64. The long run of commas
  // still only parts the date from the hour, 9 in the morning.
  separators += "9a";
  ASSERT_EQ(separators.size(), 64u);
  ExpectReads({separators, DateSerial(2004, 1, 2) + TimeSerial(9, 0)}, regional_);
}

}  // namespace
}  // namespace quillmate
