#include "util/date_range.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmate {
namespace {

// Midnight of 100-01-01 and every time of 9999-12-31 are inside; the days around are not. A
// time on 100-01-01 counts below its midnight (-657434.5 is noon) and is outside, as the
// field's date form has it.
TEST(DateRange, HoldsTheYears100To9999) {
  for (double day : {kFirstDateDay, 0.0, -0.5, kLastDateDay, kLastDateDay + 0.999988}) {
    EXPECT_TRUE(InDateRange(day)) << day;
  }
  for (double day : {kFirstDateDay - 0.5, kFirstDateDay - 1, kLastDateDay + 1, std::nan(""),
                     HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(InDateRange(day)) << day;
  }
}

}  // namespace
}  // namespace quillmate
