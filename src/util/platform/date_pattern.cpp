/*
 * Turns a date pattern into a list of steps once, then runs that list for each value written. The
 * constructor splits the pattern into runs of equal characters and adds up the most characters its
 * steps can write. Callers make room for that bound first, because Write goes through a bare
 * pointer and checks no space. A value comes in as a day count with seconds, becomes DateParts,
 * and is then written step by step. GeneralDateWriter joins two such patterns and decides which of
 * them a value needs.
 */
#include "util/platform/date_pattern.h"

#include <algorithm>
#include <charconv>

#include "util/platform/calendar.h"

namespace quillmate {
namespace {

// The most characters one number step writes: a sign and the ten digits of an int.
constexpr std::size_t kNumberMost = 11;
// The longest month and day names ("September", "Wednesday").
constexpr std::size_t kNameMost = 9;

// Writes `value` in decimal with at least `width` digits (leading zeros), sign first, at
// `at`; returns the end.
char* WriteNumber(char* at, int value, int width) {
  // Width 1 writes 7 as "7" and width 2 as "07"; 23 is "23" either way.
  if (value >= 0 && value < 100 && width <= 2) {  // days, months, hours, minutes, seconds
    if (value >= 10 || width == 2) *at++ = static_cast<char>('0' + value / 10);
    *at++ = static_cast<char>('0' + value % 10);
    return at;
  }
  if (value >= 1000 && value < 10000 && width <= 4) {  // years
    at[0] = static_cast<char>('0' + value / 1000);
    at[1] = static_cast<char>('0' + value / 100 % 10);
    at[2] = static_cast<char>('0' + value / 10 % 10);
    at[3] = static_cast<char>('0' + value % 10);
    return at + 4;
  }
  char digits[16];
  // Negating in unsigned arithmetic also works for the lowest int, whose positive counterpart an
  // int cannot hold.
  const unsigned magnitude =
      value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
  static_cast<void>(ec);  // an unsigned int always fits in 16 characters
  const auto length = static_cast<int>(end - digits);
  if (value < 0) *at++ = '-';
  // The sign does not count towards the width: -5 with width 4 becomes "-0005".
  for (int k = length; k < width; ++k) *at++ = '0';
  return std::copy(digits, end, at);
}

char* WriteText(char* at, std::string_view text, std::size_t width) {
  if (width != 0 && text.size() > width) text = text.substr(0, width);
  return std::copy(text.begin(), text.end(), at);
}

}  // namespace

DateParts DatePartsOf(std::int64_t days, int seconds_of_day) {
  DateParts p;
  p.days = days;
  p.seconds_of_day = seconds_of_day;
  CivilFromDays(days + kDay18991230FromEpoch, p.year, p.month, p.day);
  // The remainder of a negative day is negative or 0, so 7 is added before the last one is taken.
  // Day 1 gives (1 + 7 + 6) % 7 = 0, a Sunday; day -1 gives (-1 + 7 + 6) % 7 = 5, a Friday.
  p.weekday = static_cast<int>(((days % 7) + 7 + 6) % 7);  // 1899-12-30 was a Saturday
  p.hour = seconds_of_day / 3600;
  p.minute = seconds_of_day / 60 % 60;
  p.second = seconds_of_day % 60;
  return p;
}

DateParts DatePartsOf(DateTime value) {
  std::int64_t days = 0;
  int seconds = 0;
  SplitDayAndSeconds(value, days, seconds);
  return DatePartsOf(days, seconds);
}

DatePattern::DatePattern(std::string_view pattern, std::string_view am, std::string_view pm)
    : am_(am), pm_(pm) {
  const auto text = [this](std::string_view characters) {
    // The step holds an offset into texts_ and not a pointer, so it stays right when texts_ grows
    // or the whole pattern is copied.
    steps_.push_back({Part::kText, 0, static_cast<std::uint32_t>(texts_.size()),
                      static_cast<std::uint32_t>(characters.size())});
    texts_ += characters;
    most_ += characters.size();
  };
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t n = 1;  // the run of c
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    const auto digits = static_cast<std::uint8_t>(n == 1 ? 1 : 2);
    // Three letters cut a name to three characters ("Sep"); four or more write it whole, which is
    // width 0.
    const auto name = static_cast<std::uint8_t>(n == 3 ? 3 : 0);
    const auto number = [&](Part part, std::uint8_t width) {
      steps_.push_back({part, width});
      // Covers the leading zeros too, since no step asks for more than 4 digits.
      most_ += kNumberMost;
    };
    switch (c) {
      case 'd':
      case 'M':
        if (n <= 2) {
          number(c == 'd' ? Part::kDay : Part::kMonth, digits);
        } else {
          steps_.push_back({c == 'd' ? Part::kDayName : Part::kMonthName, name});
          most_ += kNameMost;
        }
        break;
      case 'y':
        number(n <= 2 ? Part::kYearOfCentury : Part::kYear, n <= 2 ? digits : 4);
        break;
      case 'h':
        number(Part::kHour12, digits);
        break;
      case 'H':
        number(Part::kHour24, digits);
        break;
      case 'm':
        number(Part::kMinute, digits);
        break;
      case 's':
        number(Part::kSecond, digits);
        break;
      case 't':
        steps_.push_back({Part::kDesignator, static_cast<std::uint8_t>(n == 1 ? 1 : 0)});
        // Counts the longer designator, as the hour that picks one is not known yet.
        most_ += std::max(am_.size(), pm_.size());
        break;
      case '\'': {
        // Quoted text, to the closing quotation mark or the end of the pattern.
        std::size_t close = pattern.find('\'', i + 1);
        // Without a closing mark the text runs to the end, and i then lands one past the size,
        // which ends the loop. Two marks side by side give an empty text.
        if (close == std::string_view::npos) close = pattern.size();
        text(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      default:
        text(std::string(n, c));
        break;
    }
    i += n;
  }
}

void DatePattern::Append(std::string& out, const DateParts& p) const {
  const std::size_t start = out.size();
  // Grows to the upper bound, writes in place and cuts the rest off. The pointer is taken after
  // this resize, which may move the characters.
  out.resize(start + most_);
  out.resize(static_cast<std::size_t>(Write(out.data() + start, p) - out.data()));
}

char* DatePattern::Write(char* at, const DateParts& p) const {
  for (const Step& step : steps_) {
    switch (step.part) {
      case Part::kDay:
        at = WriteNumber(at, p.day, step.width);
        break;
      case Part::kDayName:
        at = WriteText(at, kDayNames[static_cast<std::size_t>(p.weekday)], step.width);
        break;
      case Part::kMonth:
        at = WriteNumber(at, p.month, step.width);
        break;
      case Part::kMonthName:
        at = WriteText(at, kMonthNames[static_cast<std::size_t>(p.month - 1)], step.width);
        break;
      case Part::kYearOfCentury:
        // Stays within 0 to 99 for negative years as well: -1 gives (-1 + 100) % 100 = 99.
        at = WriteNumber(at, ((p.year % 100) + 100) % 100, step.width);
        break;
      case Part::kYear:
        at = WriteNumber(at, p.year, step.width);
        break;
      case Part::kHour12:
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        at = WriteNumber(at, p.hour % 12 == 0 ? 12 : p.hour % 12, step.width);
        break;
      case Part::kHour24:
        at = WriteNumber(at, p.hour, step.width);
        break;
      case Part::kMinute:
        at = WriteNumber(at, p.minute, step.width);
        break;
      case Part::kSecond:
        at = WriteNumber(at, p.second, step.width);
        break;
      case Part::kDesignator:
        at = WriteText(at, p.hour < 12 ? am_ : pm_, step.width);
        break;
      case Part::kText:
        at = std::copy_n(texts_.data() + step.begin, step.length, at);
        break;
    }
  }
  return at;
}

GeneralDateWriter::GeneralDateWriter(const RegionalSettings& regional)
    : short_date_(regional.short_date, regional.am, regional.pm),
      long_time_(regional.long_time, regional.am, regional.pm) {}

void GeneralDateWriter::Append(std::string& out, DateTime value) const {
  std::int64_t days = 0;
  int seconds = 0;
  SplitDayAndSeconds(value, days, seconds);
  Append(out, days, seconds);
}

void GeneralDateWriter::Append(std::string& out, std::int64_t days, int seconds_of_day) const {
  const DateParts p = DatePartsOf(days, seconds_of_day);
  const auto write = [&](char* at) {
    if (days != 0) at = short_date_.Write(at, p);
    if (days != 0 && seconds_of_day != 0) *at++ = ' ';
    // Day 0 at midnight has neither part, so the time is written then too and the value does not
    // come out blank.
    if (days == 0 || seconds_of_day != 0) at = long_time_.Write(at, p);
    return at;
  };
  // Written on the stack and appended once, unless the patterns are unusually long.
  std::array<char, 128> room;
  // The 1 is for the blank between date and time.
  const std::size_t most = short_date_.Most() + 1 + long_time_.Most();
  if (most <= room.size()) {
    out.append(room.data(), static_cast<std::size_t>(write(room.data()) - room.data()));
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + most);
  out.resize(static_cast<std::size_t>(write(out.data() + start) - out.data()));
}

}  // namespace quillmate
