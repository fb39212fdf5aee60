/*
 * Converts between dates, day numbers and seconds by plain arithmetic, and asks the system only
 * for local time. The two civil-date functions are inverses that count from March, which puts the
 * leap day at the end of the year.
 */
#include "util/platform/calendar.h"

#include <cmath>
#include <ctime>

namespace quillmate {

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1 with yoe 399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::tm LocalTimeOf(std::time_t instant) {
  std::tm local{};
#ifdef _WIN32
  if (::localtime_s(&local, &instant) != 0) local = std::tm{};
#else
  if (::localtime_r(&instant, &local) == nullptr) local = std::tm{};
#endif
  return local;
}

int CurrentYear() {
  return LocalTimeOf(std::time(nullptr)).tm_year + 1900;
}

double ToLinearSeconds(DateTime value) {
  double day = std::trunc(value);
  // The fraction counts forward even on negative days: -1.25 is 06:00 on day -1, so -0.75 days or
  // -64800 seconds.
  return (day + std::fabs(value - day)) * 86400.0;
}

DateTime FromLinearSeconds(double seconds) {
  double x = seconds / 86400.0;
  double day = std::floor(x);
  double time = x - day;
  return day < 0 && time > 0 ? day - time : day + time;
}

void SplitDayAndSeconds(DateTime value, std::int64_t& days, int& seconds) {
  // Rounding before the split lets 23:59:59.7 carry into second 0 of the next day, rather than
  // give second 86400.
  double linear = std::round(ToLinearSeconds(value));
  double whole_days = std::floor(linear / 86400.0);
  days = static_cast<std::int64_t>(whole_days);
  seconds = static_cast<int>(linear - whole_days * 86400.0);
}

}  // namespace quillmate
