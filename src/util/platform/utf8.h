// Small UTF-8 helpers: decoding (invalid bytes become U+FFFD), encoding, upper-casing and
// the collation weights of case-blind comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmate {

std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code_point);

template <typename F>
void ForEachCodePoint(std::string_view text, F&& visit) {
  for (char32_t cp : DecodeUtf8(text)) visit(cp);
}

char32_t ToUpperCodePoint(char32_t cp);
// Level 0: the letter without case or accent, punctuation before digits before letters.
// Level 1: the letter without case, accents kept.
std::uint64_t CollationWeight(char32_t cp, int level);

}  // namespace quillmate
