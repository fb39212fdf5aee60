// Readings of a date without a year, which take the year from the clock: the test reads the
// clock itself, before and after, so that neither the code under test nor New Year's
// midnight between the readings decides the expected value.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "util/platform/calendar.h"
#include "util/platform/regional.h"

namespace quillmate::testing {

inline int ClockYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &now);
#else
  ::localtime_r(&now, &local);
#endif
  return local.tm_year + 1900;
}

// `text` must read as `month`/`day` of the year the clock showed before or after reading it.
inline void ExpectReadsInThisYear(const std::string& text, int month, int day,
                                  const RegionalSettings& regional) {
  const int before = ClockYear();
  const std::optional<DateTime> parsed = ParseDateTime(text, regional);
  const int after = ClockYear();
  ASSERT_TRUE(parsed.has_value()) << "'" << text << "'";
  EXPECT_TRUE(*parsed == DateSerial(before, month, day) || *parsed == DateSerial(after, month, day))
      << "'" << text << "' read as " << FormatGeneralDate(*parsed, RegionalSettings{}) << ", not "
      << month << "/" << day << "/" << before;
}

}  // namespace quillmate::testing
