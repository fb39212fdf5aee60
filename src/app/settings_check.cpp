/*
 * Decides whether the code page and the date and time patterns can be used, and words the refusal
 * when they cannot. Patterns are judged by their letters alone: PatternLetters strips quoted text
 * and separators, and the two pattern checks test what remains. SettingsRefusal returns the first
 * refusal it meets, in the order code page, date, time.
 */
#include "app/settings_check.h"

#include <string_view>

namespace quillmate {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letters of `pattern` outside quoted literals.
std::string PatternLetters(std::string_view pattern) {
  std::string letters;
  bool quoted = false;
  for (const char c : pattern) {
    // Quotes toggle and are themselves dropped: "d 'de' MMMM yyyy" leaves "dMMMMyyyy", so the
    // letters of "de" are not judged. A doubled quote toggles twice and leaves the state as it
    // was.
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && IsLetter(c)) {
      letters += c;
    }
  }
  return letters;
}

std::optional<std::string> DatePatternRefusal(const std::string& pattern) {
  const std::string letters = PatternLetters(pattern);
  // Case matters: "YYYY-MM-DD" fails at its first Y, and "dd/mm/yyyy" fails because m is not a
  // date letter. An empty pattern passes this test but fails the next, having no parts.
  const bool only_date_letters = letters.find_first_not_of("dMy") == std::string::npos;
  const bool all_parts = letters.find('d') != std::string::npos &&
                         letters.find('M') != std::string::npos &&
                         letters.find('y') != std::string::npos;
  if (only_date_letters && all_parts) return std::nullopt;
  return "DUVODUVO_SHORT_DATE: the date pattern '" + pattern +
         "' must hold the day (d), month (M) and year (y) letters and no others (M is the "
         "month, m would be minutes), so every date would be written wrong";
}

std::optional<std::string> TimePatternRefusal(const std::string& pattern) {
  const std::string letters = PatternLetters(pattern);
  const bool only_time_letters = letters.find_first_not_of("hHmst") == std::string::npos;
  const bool has_hour = letters.find_first_of("hH") != std::string::npos;
  const bool has_minute = letters.find('m') != std::string::npos;
  const bool twelve_hour = letters.find('h') != std::string::npos;
  const bool has_designator = letters.find('t') != std::string::npos;
  // A 12-hour pattern needs the t designator, or 3 and 15 o'clock would read alike: "h:mm:ss" is
  // refused and "h:mm:ss tt" accepted. "HH:mm" passes too, since seconds are optional.
  if (only_time_letters && has_hour && has_minute && (!twelve_hour || has_designator)) {
    return std::nullopt;
  }
  return "DUVODUVO_LONG_TIME: the time pattern '" + pattern +
         "' must hold the hour (h with tt, or H) and minute (m) letters, and only those and "
         "the seconds (s), so every time would be written wrong";
}

}  // namespace

std::optional<std::string> SettingsRefusal(const Settings& settings,
                                           const std::string& code_page_source) {
  // Checked first, as the code page touches every value, while a pattern touches only dates or
  // times.
  if (!settings.code_page.KeepsPlainAscii()) {
    return code_page_source + ": the code page '" + settings.code_page.Name() +
           "' is not an ANSI code page (it does not keep plain letters and digits as they "
           "are), so every value would be lost";
  }
  if (auto refusal = DatePatternRefusal(settings.regional.short_date)) return refusal;
  return TimePatternRefusal(settings.regional.long_time);
}

}  // namespace quillmate
