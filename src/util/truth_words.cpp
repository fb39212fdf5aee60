/*
 * Matches text against small fixed sets of truth words after trimming blanks at both ends. Only
 * the space character is trimmed, so a tab keeps a word from matching.
 */
#include "util/truth_words.h"

#include "util/ascii_text.h"

namespace quillmate {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

bool IsTrueWord(std::string_view text) {
  const std::string_view word = TrimSpaces(text);
  return EqualsIgnoringAsciiCase(word, "TRUE") || EqualsIgnoringAsciiCase(word, "YES") ||
         word == "1" || word == "-1";
}

bool IsFalseWord(std::string_view text) {
  const std::string_view word = TrimSpaces(text);
  // TrimSpaces returns an empty view for text of blanks alone, which counts as false here.
  return word.empty() || EqualsIgnoringAsciiCase(word, "FALSE") ||
         EqualsIgnoringAsciiCase(word, "NO") || word == "0";
}

// Narrower than the two tests above: "YES" and "1" give nullopt here.
std::optional<bool> TruthValueWord(std::string_view text) {
  const std::string_view word = TrimSpaces(text);
  if (EqualsIgnoringAsciiCase(word, "TRUE")) return true;
  if (EqualsIgnoringAsciiCase(word, "FALSE")) return false;
  return std::nullopt;
}

}  // namespace quillmate
