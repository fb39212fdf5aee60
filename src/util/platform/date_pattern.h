// Date and time patterns (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm s ss t tt,
// 'quoted text'; any other character stands for itself), read once into steps and then
// written for as many values as a run has.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/platform/regional.h"

namespace quillmate {

inline constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 7> kDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A value's calendar date, weekday and time of day.
struct DateParts {
  int year = 1899, month = 12, day = 30, weekday = 6;  // weekday: 0 is Sunday
  int hour = 0, minute = 0, second = 0;
  std::int64_t days = 0;  // since 1899-12-30
  int seconds_of_day = 0;
};

// The parts of whole days since 1899-12-30 and the seconds of that day (0 to 86399).
DateParts DatePartsOf(std::int64_t days, int seconds_of_day);
// The parts of a day count (see SplitDayAndSeconds).
DateParts DatePartsOf(DateTime value);

class DatePattern {
 public:
  // `am` and `pm` are the designators t and tt write.
  DatePattern(std::string_view pattern, std::string_view am, std::string_view pm);
  void Append(std::string& out, const DateParts& parts) const;
  // The most characters Write writes.
  std::size_t Most() const { return most_; }
  // Writes the value at `at`, which has room for Most() characters; returns the end.
  char* Write(char* at, const DateParts& parts) const;

 private:
  enum class Part : std::uint8_t {
    kDay,
    kDayName,
    kMonth,
    kMonthName,
    kYearOfCentury,
    kYear,
    kHour12,
    kHour24,
    kMinute,
    kSecond,
    kDesignator,
    kText
  };
  struct Step {
    Part part;
    std::uint8_t width;  // digits at least; a name's or designator's characters, 0 for all
    std::uint32_t begin = 0, length = 0;  // kText: its characters in texts_
  };
  std::vector<Step> steps_;
  std::string texts_;
  std::string am_, pm_;
  std::size_t most_ = 0;  // the most characters the steps can write
};

// The "General Date" of FormatGeneralDate, its two patterns read once: the short date when
// the day is not 0, the long time when the time of day is not 0, both joined by a blank.
class GeneralDateWriter {
 public:
  explicit GeneralDateWriter(const RegionalSettings& regional);
  void Append(std::string& out, DateTime value) const;
  // The value of whole days since 1899-12-30 and the seconds of that day (0 to 86399):
  // the same text as its day count gives, without rounding through one.
  void Append(std::string& out, std::int64_t days, int seconds_of_day) const;

 private:
  DatePattern short_date_;
  DatePattern long_time_;
};

}  // namespace quillmate
