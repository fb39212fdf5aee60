// Regional settings: how dates, times and numbers read and show, and locale-aware text
// comparison. Defaults are the user's locale on Windows and the US forms elsewhere;
// DUVODUVO_SHORT_DATE and DUVODUVO_LONG_TIME choose other patterns (tokens d dd M MM MMM MMMM yy
// yyyy, h hh H HH m mm s ss t tt).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/variant.h"

namespace quillmate {

struct RegionalSettings {
  std::string short_date = "M/d/yyyy";
  std::string long_time = "h:mm:ss tt";
  std::string am = "AM";
  std::string pm = "PM";
  char decimal_separator = '.';
  char thousands_separator = ',';

  // The system's settings: the user's locale on Windows, the US forms above elsewhere.
  static RegionalSettings FromSystem();
  // The system's settings, overridden by the environment variables above.
  static RegionalSettings FromEnvironment();
};

std::string FormatShortDate(DateTime value, const RegionalSettings& regional);
std::string FormatLongTime(DateTime value, const RegionalSettings& regional);
// "General Date": the short date when the day part is not 0, the long time when the time
// of day is not 0, both joined by one blank; 0 gives midnight in the long time form.
std::string FormatGeneralDate(DateTime value, const RegionalSettings& regional);
// FormatGeneralDate appended to `out`, for callers that write many dates into one buffer.
void AppendGeneralDate(std::string& out, DateTime value, const RegionalSettings& regional);

// The general date in ISO 8601 ("2024-03-14", "09:30:00" or "2024-03-13T18:00:00"): date
// and time shown under the same rule as FormatGeneralDate.
std::string FormatIsoGeneralDate(DateTime value);
// The general date text (FormatGeneralDate's form) of one of those three ISO forms, built
// from its parts without a round through a day count; nullopt for any other text.
std::optional<std::string> GeneralDateFromIso(std::string_view iso,
                                              const RegionalSettings& regional);
// Text that reads as a date, a time, or a date and time: the short-date order, ISO
// yyyy-mm-dd, month names, 12- and 24-hour times; two-digit years read as 1930-2029.
std::optional<DateTime> ParseDateTime(std::string_view text, const RegionalSettings& regional);
// Text that reads as a number in the regional format (blanks around, sign, separators,
// exponent).
std::optional<double> ParseNumber(std::string_view text, const RegionalSettings& regional);

std::string UpperCase(std::string_view text);
// Case-insensitive comparison in the locale's collation order: <0, 0, >0.
int CompareTextNoCase(std::string_view a, std::string_view b);

// Date arithmetic on the day count.
DateTime DateAddSeconds(DateTime value, double seconds);
DateTime DateAddHours(DateTime value, double hours);
double SecondsBetween(DateTime from, DateTime to);  // whole seconds, to - from
int HourOf(DateTime value);
int MinuteOf(DateTime value);
int SecondOf(DateTime value);
DateTime TimeSerial(int hours, int minutes, int seconds = 0);
// The day count of a calendar date; month and day may run over as the classic DateSerial.
DateTime DateSerial(int year, int month, int day);
void SplitDate(DateTime value, int& year, int& month, int& day);

// Now, in local time, as a day count.
DateTime NowLocal();

}  // namespace quillmate
