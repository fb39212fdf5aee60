#include "util/platform/regional.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>

#include "util/ascii_text.h"
#include "util/platform/calendar.h"
#include "util/platform/date_pattern.h"
#include "util/platform/date_reading_paths.h"
#include "util/platform/environment.h"
#include "util/platform/utf8.h"

namespace quillmate {

namespace {

// ---- Lenient date and time reading -------------------------------------------------------

// Tokens point into the text being read, so reading a value allocates nothing: this runs
// for every date, time and alarm value a conversion touches.
struct Token {
  enum Kind : unsigned char { kNumber, kWord, kSeparator } kind;
  std::string_view text;  // numbers: the digits; words: as written; separators: the character
  int value;
};

// Text longer than this never reads as a date, so no text has more tokens.
constexpr std::size_t kMaxDateText = 64;

// Only the first `count` items are ever read, so the rest stay unset: not even made, as
// the list is made for every value read and most of it is never used.
class TokenList {
 public:
  std::size_t size() const { return count_; }
  Token& operator[](std::size_t i) { return slots_[i].token; }
  const Token& operator[](std::size_t i) const { return slots_[i].token; }
  void push_back(const Token& t) { std::construct_at(&slots_[count_++].token, t); }

 private:
  union Slot {
    Slot() {}
    Token token;
  };
  std::array<Slot, kMaxDateText> slots_;
  std::size_t count_ = 0;
};

// Plain ASCII tests: the C library's depend on the locale in force.
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `word` is the start of `name` (or all of it), without regard to case.
bool WordBeginsName(std::string_view word, std::string_view name) {
  return word.size() <= name.size() && EqualsIgnoringAsciiCase(word, name.substr(0, word.size()));
}

bool IsSeparator(const Token& t, char c) {
  return t.kind == Token::kSeparator && t.text.size() == 1 && t.text[0] == c;
}

// `text` holds at most kMaxDateText characters.
bool Tokenize(std::string_view text, TokenList& tokens) {
  static constexpr std::string_view kBlank = " ";
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (IsAsciiDigit(c)) {
      // At most nine digits, so the value fits an int.
      std::size_t j = i;
      int value = 0;
      while (j < text.size() && IsAsciiDigit(text[j])) {
        if (j - i == 9) return false;
        value = value * 10 + (text[j] - '0');
        ++j;
      }
      tokens.push_back({Token::kNumber, text.substr(i, j - i), value});
      i = j;
    } else if (IsAsciiLetter(c)) {
      std::size_t j = i;
      while (j < text.size() && IsAsciiLetter(text[j])) ++j;
      tokens.push_back({Token::kWord, text.substr(i, j - i), 0});
      i = j;
    } else if (c == ' ' || c == '\t') {
      tokens.push_back({Token::kSeparator, kBlank, 0});
      ++i;
    } else if (c == '/' || c == '-' || c == '.' || c == ':' || c == ',') {
      tokens.push_back({Token::kSeparator, text.substr(i, 1), 0});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

int MonthFromWord(std::string_view word) {
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (WordBeginsName(word, kMonthNames[m])) return m + 1;
  }
  return 0;
}

bool IsDayName(std::string_view word) {
  if (word.size() < 3) return false;
  for (const char* day : kDayNames) {
    if (WordBeginsName(word, day)) return true;
  }
  return false;
}

// `word` (ASCII letters) with its letters upper-cased equals the designator upper-cased as
// UpperCase does it, worked out character by character: nothing is made or kept.
bool WordIsDesignator(std::string_view word, std::string_view designator) {
  // Upper-casing leaves every ASCII character but a-z as it is, so an ASCII designator
  // (AM, PM in most locales) compares as plain ASCII.
  if (std::all_of(designator.begin(), designator.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return EqualsIgnoringAsciiCase(word, designator);
  }
  std::size_t at = 0;
  bool same = true;
  ForEachCodePoint(designator, [&](char32_t cp) {
    if (!same) return;
    const char32_t upper = ToUpperCodePoint(cp);
    if (at >= word.size() || upper >= 0x80) {
      same = false;
      return;
    }
    char c = word[at++];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    same = static_cast<char32_t>(static_cast<unsigned char>(c)) == upper;
  });
  return same && at == word.size();
}

// 0 AM, 1 PM, -1 neither.
int Meridiem(std::string_view word, const RegionalSettings& rs) {
  if (WordIsDesignator(word, rs.am) || EqualsIgnoringAsciiCase(word, "AM") ||
      EqualsIgnoringAsciiCase(word, "A")) {
    return 0;
  }
  if (WordIsDesignator(word, rs.pm) || EqualsIgnoringAsciiCase(word, "PM") ||
      EqualsIgnoringAsciiCase(word, "P")) {
    return 1;
  }
  return -1;
}

// Meridiem of the token at `i` when it is a word; -1 when there is none.
int MeridiemAt(const TokenList& tokens, std::size_t i, const RegionalSettings& rs) {
  if (i >= tokens.size() || tokens[i].kind != Token::kWord) return -1;
  return Meridiem(tokens[i].text, rs);
}

// Order of day, month and year in the short date pattern: e.g. "MDY". Worked out for every
// date read, so it stops at the third letter found.
std::array<char, 3> DateOrder(const RegionalSettings& rs) {
  std::array<char, 3> order{};
  std::size_t size = 0;
  for (const char c : rs.short_date) {
    const char key = c == 'd' ? 'D' : c == 'M' ? 'M' : c == 'y' ? 'Y' : 0;
    if (!key || (size > 0 && order[0] == key) || (size > 1 && order[1] == key)) continue;
    order[size++] = key;
    if (size == order.size()) return order;
  }
  return {'M', 'D', 'Y'};
}

// A year of one or two digits is 1930-2029.
int ExpandYear(int value, std::size_t digits) {
  if (digits <= 2) return value < 30 ? 2000 + value : 1900 + value;
  return value;
}
int ExpandYear(const Token& t) {
  return ExpandYear(t.value, t.text.size());
}

bool ValidDate(int y, int m, int d) {
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Reads 1 to 9 digits at `at`, as Tokenize does; false when there are none or more.
bool ReadNumberAt(std::string_view text, std::size_t& at, int& value, std::size_t& digits) {
  const std::size_t start = at;
  value = 0;
  while (at < text.size() && IsAsciiDigit(text[at])) {
    if (at - start == 9) return false;
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  digits = at - start;
  return digits != 0;
}

bool IsDateSeparator(char c) {
  return c == '/' || c == '-' || c == '.';
}

// The forms nearly every date is written in, by this program and by others: three numbers
// with '/', '-' or '.' between them, a time h:mm or h:mm:ss with or without an AM/PM word
// after it, or a date and a time joined by one blank. They are read here directly, as the
// token reader reads them, without its tokens. False for any other text and for one of
// these forms that makes no valid value: the token reader decides those.
bool ReadCommonForm(std::string_view text, const RegionalSettings& rs, DateTime& out) {
  std::size_t at = 0;
  std::array<int, 3> numbers{};
  std::array<std::size_t, 3> digits{};
  if (!ReadNumberAt(text, at, numbers[0], digits[0])) return false;
  bool has_date = false;
  int hour = 0;
  if (at < text.size() && IsDateSeparator(text[at])) {
    for (std::size_t k = 1; k < 3; ++k) {
      if (at >= text.size() || !IsDateSeparator(text[at])) return false;
      ++at;
      if (!ReadNumberAt(text, at, numbers[k], digits[k])) return false;
    }
    has_date = true;
    if (at < text.size()) {
      if (text[at] != ' ') return false;
      ++at;
      std::size_t hour_digits = 0;
      if (!ReadNumberAt(text, at, hour, hour_digits) || at == text.size()) return false;
    }
  } else {
    hour = numbers[0];
  }

  bool has_time = false;
  int minute = 0, second = 0, meridiem = -1;
  if (at < text.size()) {
    std::size_t unused = 0;
    if (text[at] != ':') return false;
    ++at;
    if (!ReadNumberAt(text, at, minute, unused)) return false;
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (!ReadNumberAt(text, at, second, unused)) return false;
    }
    if (at < text.size()) {
      if (text[at] == ' ') ++at;
      const std::string_view word = text.substr(at);
      if (word.empty() || !std::all_of(word.begin(), word.end(), IsAsciiLetter)) return false;
      meridiem = Meridiem(word, rs);
      if (meridiem < 0) return false;
    }
    has_time = true;
  } else if (!has_date) {
    return false;  // a lone number
  }

  if (has_time) {
    if (minute > 59 || second > 59) return false;
    if (meridiem >= 0) {
      if (hour > 12) return false;
      if (hour == 12) hour = 0;
      if (meridiem == 1) hour += 12;
    } else if (hour > 23) {
      return false;
    }
  }
  DateTime day_count = 0;
  if (has_date) {
    int y = 0, m = 0, d = 0;
    if (digits[0] > 2) {  // ISO order
      y = numbers[0];
      m = numbers[1];
      d = numbers[2];
    } else {
      const std::array<char, 3> order = DateOrder(rs);
      for (std::size_t k = 0; k < 3; ++k) {
        if (order[k] == 'D')
          d = numbers[k];
        else if (order[k] == 'M')
          m = numbers[k];
        else
          y = ExpandYear(numbers[k], digits[k]);
      }
    }
    if (m > 12 && d <= 12) std::swap(m, d);  // a day that cannot be a month
    if (!ValidDate(y, m, d)) return false;
    day_count = DateSerial(y, m, d);
  }
  const DateTime time = has_time ? TimeSerial(hour, minute, second) : 0;
  out = day_count < 0 ? day_count - time : day_count + time;
  return true;
}

}  // namespace

RegionalSettings RegionalSettings::FromEnvironment() {
  RegionalSettings rs = FromSystem();
  if (auto v = EnvironmentValue("DUVODUVO_SHORT_DATE"); v && !v->empty()) rs.short_date = *v;
  if (auto v = EnvironmentValue("DUVODUVO_LONG_TIME"); v && !v->empty()) rs.long_time = *v;
  return rs;
}

std::string FormatShortDate(DateTime value, const RegionalSettings& regional) {
  std::string out;
  DatePattern(regional.short_date, regional.am, regional.pm).Append(out, DatePartsOf(value));
  return out;
}

std::string FormatLongTime(DateTime value, const RegionalSettings& regional) {
  std::string out;
  DatePattern(regional.long_time, regional.am, regional.pm).Append(out, DatePartsOf(value));
  return out;
}

std::string FormatGeneralDate(DateTime value, const RegionalSettings& regional) {
  std::string out;
  out.reserve(24);
  AppendGeneralDate(out, value, regional);
  return out;
}

void AppendGeneralDate(std::string& out, DateTime value, const RegionalSettings& regional) {
  GeneralDateWriter(regional).Append(out, value);
}

namespace {

// Appends `digits` decimal digits of `value` (zero-padded).
void AppendDigits(std::string& out, std::int64_t value, int digits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%0*lld", digits, static_cast<long long>(value));
  out += buffer;
}

// Reads exactly `count` digits at `pos` of `text`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool ReadIsoDate(std::string_view text, int& year, int& month, int& day) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && ReadDigits(text, 0, 4, year) &&
         ReadDigits(text, 5, 2, month) && ReadDigits(text, 8, 2, day) && month >= 1 &&
         month <= 12 && day >= 1 && day <= 31;
}

bool ReadIsoTime(std::string_view text, int& hour, int& minute, int& second) {
  return text.size() == 8 && text[2] == ':' && text[5] == ':' && ReadDigits(text, 0, 2, hour) &&
         ReadDigits(text, 3, 2, minute) && ReadDigits(text, 6, 2, second) && hour < 24 &&
         minute < 60 && second < 60;
}

}  // namespace

std::string FormatIsoGeneralDate(DateTime value) {
  const DateParts p = DatePartsOf(value);
  std::string out;
  if (p.days != 0) {
    AppendDigits(out, p.year, 4);
    out += '-';
    AppendDigits(out, p.month, 2);
    out += '-';
    AppendDigits(out, p.day, 2);
  }
  if (p.days != 0 && p.seconds_of_day != 0) out += 'T';
  if (p.days == 0 || p.seconds_of_day != 0) {
    AppendDigits(out, p.hour, 2);
    out += ':';
    AppendDigits(out, p.minute, 2);
    out += ':';
    AppendDigits(out, p.second, 2);
  }
  return out;
}

std::optional<std::string> GeneralDateFromIso(std::string_view iso,
                                              const RegionalSettings& regional) {
  DateParts p;
  bool has_date = false;
  bool has_time = false;
  const std::size_t t = iso.find('T');
  const std::string_view date_part = t == std::string_view::npos ? iso : iso.substr(0, t);
  const std::string_view time_part =
      t == std::string_view::npos ? std::string_view() : iso.substr(t + 1);
  if (t == std::string_view::npos && iso.size() == 8) {
    has_time = ReadIsoTime(iso, p.hour, p.minute, p.second);
    if (!has_time) return std::nullopt;
  } else {
    has_date = ReadIsoDate(date_part, p.year, p.month, p.day);
    if (!has_date) return std::nullopt;
    if (t != std::string_view::npos) {
      has_time = ReadIsoTime(time_part, p.hour, p.minute, p.second);
      if (!has_time) return std::nullopt;
    }
  }
  if (has_date) {
    p.days = DaysFromCivil(p.year, p.month, p.day) - kDay18991230FromEpoch;
    int y = 0, m = 0, d = 0;
    CivilFromDays(p.days + kDay18991230FromEpoch, y, m, d);
    if (y != p.year || m != p.month || d != p.day) return std::nullopt;  // 2023-02-30
  }
  std::string out;
  GeneralDateWriter(regional).Append(out, p.days, p.hour * 3600 + p.minute * 60 + p.second);
  return out;
}

std::optional<DateTime> ParseDateTime(std::string_view text, const RegionalSettings& regional) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxDateText) return std::nullopt;
  DateTime value = 0;
  if (ReadCommonForm(text, regional, value)) return value;
  return date_reading::ParseDateTimeByTokens(text, regional);
}

std::optional<DateTime> date_reading::ParseDateTimeByTokens(std::string_view text,
                                                            const RegionalSettings& regional) {
  if (text.empty() || text.size() > kMaxDateText) return std::nullopt;
  TokenList tokens;
  if (!Tokenize(text, tokens)) return std::nullopt;

  // ISO form "yyyy-mm-ddThh:mm": the T is a separator between date and time.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == Token::kWord && EqualsIgnoringAsciiCase(t.text, "t"))
      t = {Token::kSeparator, " ", 0};
  }

  std::array<bool, kMaxDateText> used{};
  bool has_time = false;
  int hour = 0, minute = 0, second = 0, meridiem = -1;

  // Time: n:n[:n], or a number followed by AM/PM.
  for (std::size_t i = 0; i < tokens.size() && !has_time; ++i) {
    if (tokens[i].kind != Token::kNumber) continue;
    if (i + 2 < tokens.size() && IsSeparator(tokens[i + 1], ':') &&
        tokens[i + 2].kind == Token::kNumber) {
      hour = tokens[i].value;
      minute = tokens[i + 2].value;
      used[i] = used[i + 1] = used[i + 2] = true;
      std::size_t next = i + 3;
      if (next + 1 < tokens.size() && IsSeparator(tokens[next], ':') &&
          tokens[next + 1].kind == Token::kNumber) {
        second = tokens[next + 1].value;
        used[next] = used[next + 1] = true;
        next += 2;
        // Fractions of a second are accepted and dropped.
        if (next + 1 < tokens.size() && IsSeparator(tokens[next], '.') &&
            tokens[next + 1].kind == Token::kNumber) {
          used[next] = used[next + 1] = true;
          next += 2;
        }
      }
      has_time = true;
      std::size_t m = next;
      if (m < tokens.size() && IsSeparator(tokens[m], ' ')) ++m;
      const int designator = MeridiemAt(tokens, m, regional);
      if (designator >= 0) {
        meridiem = designator;
        for (std::size_t k = next; k <= m; ++k) used[k] = true;
      }
    } else {
      std::size_t m = i + 1;
      if (m < tokens.size() && IsSeparator(tokens[m], ' ')) ++m;
      const int designator = MeridiemAt(tokens, m, regional);
      if (designator >= 0) {
        hour = tokens[i].value;
        meridiem = designator;
        for (std::size_t k = i; k <= m; ++k) used[k] = true;
        has_time = true;
      }
    }
  }
  if (has_time) {
    if (minute > 59 || second > 59) return std::nullopt;
    if (meridiem >= 0) {
      if (hour > 12) return std::nullopt;
      if (hour == 12) hour = 0;
      if (meridiem == 1) hour += 12;
    } else if (hour > 23) {
      return std::nullopt;
    }
  }

  // Date: the remaining numbers and at most one month name; day names are ignored. No date
  // has more than three numbers, so only the first three are kept, and the count.
  std::array<Token, 3> numbers;
  std::size_t number_count = 0;
  int month_word = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (used[i]) continue;
    const Token& t = tokens[i];
    if (t.kind == Token::kNumber) {
      if (number_count < numbers.size()) numbers[number_count] = t;
      ++number_count;
    } else if (t.kind == Token::kWord) {
      int m = MonthFromWord(t.text);
      if (m && !month_word)
        month_word = m;
      else if (!IsDayName(t.text))
        return std::nullopt;
    } else if (IsSeparator(t, ':')) {
      return std::nullopt;
    }
  }
  bool has_date = number_count != 0 || month_word;
  if (!has_date && !has_time) return std::nullopt;

  DateTime day_count = 0;
  if (has_date) {
    int y = 0, m = 0, d = 0;
    if (month_word) {
      if (number_count == 0 || number_count > 2) return std::nullopt;
      m = month_word;
      if (number_count == 1) {
        d = numbers[0].value;
        y = CurrentYear();
      } else if (numbers[0].text.size() > 2 || numbers[0].value > 31) {
        y = ExpandYear(numbers[0]);
        d = numbers[1].value;
      } else {
        d = numbers[0].value;
        y = ExpandYear(numbers[1]);
      }
    } else if (number_count == 3) {
      if (numbers[0].text.size() > 2) {  // ISO order
        y = numbers[0].value;
        m = numbers[1].value;
        d = numbers[2].value;
      } else {
        const std::array<char, 3> order = DateOrder(regional);
        for (std::size_t k = 0; k < 3; ++k) {
          if (order[k] == 'D')
            d = numbers[k].value;
          else if (order[k] == 'M')
            m = numbers[k].value;
          else
            y = ExpandYear(numbers[k]);
        }
      }
    } else if (number_count == 2) {
      // Day and month in the order they keep without the year.
      const std::array<char, 3> order = DateOrder(regional);
      const bool month_first = (order[0] == 'Y' ? order[1] : order[0]) == 'M';
      m = month_first ? numbers[0].value : numbers[1].value;
      d = month_first ? numbers[1].value : numbers[0].value;
      y = CurrentYear();
    } else {
      return std::nullopt;
    }
    if (m > 12 && d <= 12) std::swap(m, d);  // a day that cannot be a month
    if (!ValidDate(y, m, d)) return std::nullopt;
    day_count = DateSerial(y, m, d);
  }
  DateTime time = has_time ? TimeSerial(hour, minute, second) : 0;
  return day_count < 0 ? day_count - time : day_count + time;
}

std::optional<double> ParseNumber(std::string_view text, const RegionalSettings& regional) {
  const RegionalSettings& rs = regional;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.size() > 400) return std::nullopt;

  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  // Whole numbers of up to 15 digits, most of the numbers a data file holds, are exact in a
  // double as they are read here, without the normal form below.
  if (!text.empty() && text.size() <= 15 && std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
    std::int64_t whole = 0;
    for (const char c : text) whole = whole * 10 + (c - '0');
    const double result = static_cast<double>(whole);
    return negative ? -result : result;
  }
  if (text.size() > 2 && text[0] == '&' &&
      (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
    int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFull) {
      return std::nullopt;
    }
    double result = static_cast<double>(value);
    return negative ? -result : result;
  }

  // Normalise to the C form: digits, one '.', an exponent.
  std::string normal;
  bool seen_digit = false, seen_point = false, seen_exponent = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      normal += c;
      seen_digit = true;
    } else if (c == rs.decimal_separator && !seen_point && !seen_exponent) {
      normal += '.';
      seen_point = true;
    } else if (c == rs.thousands_separator && !seen_point && !seen_exponent && seen_digit) {
      continue;
    } else if ((c == 'e' || c == 'E') && seen_digit && !seen_exponent) {
      normal += 'e';
      seen_exponent = true;
      if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) normal += text[++i];
      if (i + 1 >= text.size()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!seen_digit) return std::nullopt;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc() || end != normal.data() + normal.size()) return std::nullopt;
#else
  // A C++ library without floating-point from_chars (the browser build's): strtod reads the
  // same plain digits alike in the "C" locale, which the program never leaves.
  char* end = nullptr;
  errno = 0;
  value = std::strtod(normal.c_str(), &end);
  if (errno == ERANGE || end != normal.c_str() + normal.size()) return std::nullopt;
#endif
  return negative ? -value : value;
}

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t cp) { AppendUtf8(out, ToUpperCodePoint(cp)); });
  return out;
}

int CompareTextNoCase(std::string_view a, std::string_view b) {
  std::u32string ka = DecodeUtf8(a), kb = DecodeUtf8(b);
  // Primary: letters without case or accents, with punctuation before digits before
  // letters; secondary: accents.
  for (int level = 0; level < 2; ++level) {
    std::size_t n = std::min(ka.size(), kb.size());
    for (std::size_t i = 0; i < n; ++i) {
      std::uint64_t wa = CollationWeight(ka[i], level), wb = CollationWeight(kb[i], level);
      if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (ka.size() != kb.size()) return ka.size() < kb.size() ? -1 : 1;
  }
  return 0;
}

DateTime DateAddSeconds(DateTime value, double seconds) {
  return FromLinearSeconds(ToLinearSeconds(value) + seconds);
}

DateTime DateAddHours(DateTime value, double hours) {
  return DateAddSeconds(value, hours * 3600);
}

double SecondsBetween(DateTime from, DateTime to) {
  return std::round(ToLinearSeconds(to)) - std::round(ToLinearSeconds(from));
}

int HourOf(DateTime value) {
  return DatePartsOf(value).hour;
}
int MinuteOf(DateTime value) {
  return DatePartsOf(value).minute;
}
int SecondOf(DateTime value) {
  return DatePartsOf(value).second;
}

DateTime TimeSerial(int hours, int minutes, int seconds) {
  return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

DateTime DateSerial(int year, int month, int day) {
  // Month and day run over into the year and month as the classic DateSerial does.
  long long months = static_cast<long long>(year) * 12 + (month - 1);
  long long y = months >= 0 ? months / 12 : -((-months + 11) / 12);
  int m = static_cast<int>(months - y * 12) + 1;
  std::int64_t days = DaysFromCivil(y, m, 1) - kDay18991230FromEpoch + (day - 1);
  return static_cast<DateTime>(days);
}

void SplitDate(DateTime value, int& year, int& month, int& day) {
  const DateParts p = DatePartsOf(value);
  year = p.year;
  month = p.month;
  day = p.day;
}

DateTime NowLocal() {
  std::time_t now = std::time(nullptr);
  const std::tm local = LocalTimeOf(now);
  return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace quillmate
