// Proleptic Gregorian calendar arithmetic behind the day count (days since 1899-12-30;
// for negative counts the fraction is the time of day after the whole day, as stored).
#pragma once

#include <cstdint>
#include <ctime>

#include "util/variant.h"

namespace quillmate {

// Days from 1970-01-01 to 1899-12-30.
inline constexpr std::int64_t kDay18991230FromEpoch = -25569;

// Days since 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);
int DaysInMonth(int year, int month);
int CurrentYear();
// The local calendar time of an instant (all zero when the system cannot tell it).
std::tm LocalTimeOf(std::time_t instant);

// The instant as seconds on a straight line from 1899-12-30 00:00, and back.
double ToLinearSeconds(DateTime value);
DateTime FromLinearSeconds(double seconds);
// The calendar day (days since 1899-12-30) and the second of that day, rounded to the
// nearest whole second.
void SplitDayAndSeconds(DateTime value, std::int64_t& days, int& seconds);

}  // namespace quillmate
