/*
 * Upper-cases, compares and trims text byte by byte without regard to the locale; the trimming
 * functions return views into the caller's text, which must outlive them.
 */
#include "util/ascii_text.h"

#include <algorithm>

namespace quillmate {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of different lengths unequal and keeps the comparison inside the
  // shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return TrimRightBlanks(text.substr(first));
}

std::string_view TrimRightBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  // The position of the last non-blank plus one is the length: "ab" followed by two spaces gives
  // 1, so 2 characters stay.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view TrimBlanksAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace quillmate
