// ASCII case folding and blank trimming, as the file formats and the command line need
// them: only the letters a-z and A-Z change case and only the space counts as a blank, so
// every other byte (a code page's letters, UTF-8, a tab) is left as it is. Only
// TrimBlanksAndTabs takes tabs for blanks too.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiUpper(std::string_view text);
// The same text but for the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the spaces at its start and end.
std::string_view TrimBlanks(std::string_view text);
// The text without the spaces at its end.
std::string_view TrimRightBlanks(std::string_view text);
// The text without the spaces and tabs at its start and end (what date and time texts
// allow around them).
std::string_view TrimBlanksAndTabs(std::string_view text);

}  // namespace quillmate
