// The dates a value can hold, 1 January 100 to 31 December 9999, as day counts from
// 1899-12-30; outside them a value has no date form.
#pragma once

#include <cmath>

namespace quillmate {

inline constexpr double kFirstDateDay = -657434.0;
inline constexpr double kLastDateDay = 2958465.0;

// Any time on a day of the range.
inline bool InDateRange(double day_count) {
  return std::isfinite(day_count) && day_count >= kFirstDateDay && day_count < kLastDateDay + 1;
}

}  // namespace quillmate
