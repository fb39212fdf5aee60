// Patterns read once and written many times: every letter run, quoted text and other
// characters as the regional formats show them, and a value given as whole days and seconds
// writes the same text as its day count.
#include "util/platform/date_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "util/platform/calendar.h"

namespace quillmate {
namespace {

std::string Written(const char* pattern, DateTime value) {
  std::string out = "[";  // appended to what the text holds already
  DatePattern(pattern, "AM", "PM").Append(out, DatePartsOf(value));
  return out;
}

TEST(DatePattern, EachLetterRunQuotedTextAndOtherCharacters) {
  const DateTime morning = DateSerial(2003, 1, 5) + TimeSerial(9, 7, 3);  // a Sunday
  const DateTime evening = DateSerial(1987, 11, 24) + TimeSerial(21, 45, 59);
  struct Case {
    const char* pattern;
    DateTime value;
    const char* text;
  } cases[] = {
      {"M/d/yyyy", morning, "[1/5/2003"},
      {"MM/dd/yy", morning, "[01/05/03"},
      {"ddd d MMM yyyy", morning, "[Sun 5 Jan 2003"},
      {"dddd, MMMM dd", evening, "[Tuesday, November 24"},
      {"ddddd MMMMM", evening, "[Tuesday November"},  // runs past four are the full names
      {"h:mm:ss tt", morning, "[9:07:03 AM"},
      {"hh:mm t", evening, "[09:45 P"},
      {"HH:mm:ss", evening, "[21:45:59"},
      {"hhh", morning, "[09"},  // runs past two keep two digits
      {"yyyyy", DateSerial(123, 4, 5), "[0123"},
      {"yyyy", DateSerial(999, 12, 31), "[0999"},
      {"yyyy", DateSerial(1000, 1, 1), "[1000"},
      {"yyyy/y", DateSerial(9999, 12, 31), "[9999/99"},
      {"'Day' d 'of' M", morning, "[Day 5 of 1"},
      {"d 'unclosed", morning, "[5 unclosed"},
      {"dd.MM.yyyy HH:mm", evening, "[24.11.1987 21:45"},
      {"''d''", morning, "[5"},
      {"", morning, "["},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.pattern, c.value), c.text) << c.pattern;
}

TEST(DatePattern, DesignatorsOfTheSettings) {
  std::string out;
  DatePattern("tt|t", "vorm.", "nachm.").Append(out, DatePartsOf(TimeSerial(13, 0, 0)));
  EXPECT_EQ(out, "nachm.|n");
}

TEST(GeneralDateWriter, DateAndTimeJoinedByABlankWhateverThePatternsLength) {
  const DateTime value = DateSerial(2011, 7, 3) + TimeSerial(7, 10, 0);
  const std::string long_text(150, 'x');
  struct Case {
    std::string short_date, long_time, text;
  } cases[] = {
      {"M/d/yyyy", "h:mm:ss tt", "7/3/2011 7:10:00 AM"},
      {"'" + long_text + "' d", "'" + long_text + "' H", long_text + " 3 " + long_text + " 7"},
  };
  for (const Case& c : cases) {
    RegionalSettings regional;
    regional.short_date = c.short_date;
    regional.long_time = c.long_time;
    std::string out = "[";
    GeneralDateWriter(regional).Append(out, value);
    EXPECT_EQ(out, "[" + c.text) << c.short_date;
  }
}

TEST(GeneralDateWriter, WholeDaysAndSecondsWriteWhatTheirDayCountWrites) {
  RegionalSettings german;
  german.short_date = "dd.MM.yyyy";
  german.long_time = "HH:mm:ss";
  std::mt19937 random(7);
  for (const RegionalSettings& regional : {RegionalSettings{}, german}) {
    const GeneralDateWriter writer(regional);
    std::uniform_int_distribution<std::int64_t> day(-600000, 2900000);
    std::uniform_int_distribution<int> second(0, 86399);
    for (int k = 0; k < 2000; ++k) {
      // Whole days, times of day alone, and both, before and after 1899-12-30.
      const std::int64_t days = k % 3 == 1 ? 0 : day(random);
      const int seconds = k % 3 == 0 ? 0 : second(random);
      const double time = seconds / 86400.0;
      const DateTime value = static_cast<double>(days) + (days < 0 ? -time : time);
      std::string from_parts, from_count;
      writer.Append(from_parts, days, seconds);
      writer.Append(from_count, value);
      ASSERT_EQ(from_parts, from_count) << days << " " << seconds;
    }
  }
}

}  // namespace
}  // namespace quillmate
