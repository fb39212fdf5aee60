/*
 * Compares a text with what a field type can store and words any loss as the rest of a sentence
 * about the value. ValueLoss picks the check by type code; each check returns at the first loss it
 * finds, or nullopt when it finds none. The checks only report and change nothing. Dates arrive
 * already read, so their text matters only when no date came out of it.
 */
#include "format/value_loss.h"

#include <algorithm>
#include <cmath>

#include "format/field_types.h"
#include "format/pdb_text.h"
#include "util/error.h"
#include "util/platform/calendar.h"
#include "util/platform/regional.h"
#include "util/truth_words.h"

namespace quillmate::pdb {
namespace {

// Counted before escaping, so the quoted text can come out longer than this.
constexpr std::size_t kQuotedCharacters = 40;

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::optional<std::string> TextLoss(std::string_view text, const Settings& settings) {
  // This test has to precede the ASCII shortcut: a zero character is itself ASCII and would pass
  // there as no loss.
  if (text.find('\0') != std::string_view::npos) {
    return "holds zero characters, which end a database's text; it is stored without them";
  }
  if (IsAscii(text)) return std::nullopt;
  // A character the code page lacks becomes '?', a byte no lead or trail byte of a code
  // page's characters takes: more of them than the text holds tell a loss.
  const CodePage& code_page = settings.code_page;
  const std::string ansi = code_page.ToAnsi(text);
  if (std::count(ansi.begin(), ansi.end(), '?') == std::count(text.begin(), text.end(), '?')) {
    return std::nullopt;
  }
  return "holds characters the code page " + code_page.Name() +
         " cannot hold; each is stored as '?'";
}

std::optional<std::string> DateLoss(std::int32_t code, std::string_view text,
                                    const std::optional<DateTime>& date,
                                    const RegionalSettings& regional) {
  if (!date) {
    // Empty text, or only spaces and tabs, gives no value, so a field left empty loses nothing.
    if (IsBlank(text)) return std::nullopt;
    return "reads as no date or time (dates as " + regional.short_date + ", times as " +
           regional.long_time + ", or ISO 8601); the field is left empty";
  }
  std::int64_t days = 0;
  int seconds = 0;
  SplitDayAndSeconds(*date, days, seconds);
  // Rounded down, not toward zero: -0.25 gives -1 and counts as holding a date, while 0.75 gives 0
  // and is a time alone.
  const double whole_days = std::floor(*date);
  if (code == kDate && seconds != 0) {
    return "holds a time of day, which a date field does not keep; the day alone is stored";
  }
  if (code == kTime && whole_days != 0) {
    return "holds a date, which a time field does not keep; the time of day alone is stored";
  }
  // 01:01:01 is 3661 seconds and leaves 1, a loss; 01:01:00 leaves 0. An alarm is held to none of
  // these three tests.
  if (code == kTime && seconds % 60 != 0) {
    return "holds seconds, which a time field does not keep; hours and minutes are stored";
  }
  return std::nullopt;
}

std::optional<std::string> IconLoss(std::string_view text, const RegionalSettings& regional) {
  if (IsBlank(text) || TruthValueWord(text)) return std::nullopt;
  double number = 0;
  try {
    number = Variant(std::string(text)).ToDouble(regional);
  } catch (const QmError&) {
    return std::nullopt;  // not a number at all: storing it fails, naming it
  }
  // Halves go to the even neighbour in the default rounding mode: 2.5 is announced as 2, 3.5 as 4.
  // A double with a fraction is smaller than 2^52 in size, so the cast below fits.
  if (number == std::nearbyint(number)) return std::nullopt;
  return "is no whole number; it is stored as " +
         std::to_string(static_cast<long long>(std::nearbyint(number)));
}

}  // namespace

std::optional<std::string> ValueLoss(std::int32_t code, std::string_view text,
                                     const std::optional<DateTime>& text_date,
                                     const Settings& settings) {
  switch (code) {
    case kAlphaNumeric:
      return TextLoss(text, settings);
    case kBoolean:
      if (IsTrueWord(text) || IsFalseWord(text)) return std::nullopt;
      return std::string(
          "is no truth word (TRUE, YES, 1 or -1 for true; FALSE, NO, 0 or empty for false); it "
          "is stored as false");
    case kDIcon:
      return IconLoss(text, settings.regional);
    case kDate:
    case kTime:
    case kAlarm:
      return DateLoss(code, text, text_date, settings.regional);
    default:
      return std::nullopt;
  }
}

std::string QuotedValue(std::string_view text) {
  const std::string first = FirstCharacters(text, kQuotedCharacters);
  // Characters a message cannot show are shown as their escapes.
  std::string shown;
  for (const char c : first) {
    shown += c == '\0' ? "\\0" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  }
  if (first.size() < text.size()) shown += "...";
  return "'" + shown + "'";
}

}  // namespace quillmate::pdb
