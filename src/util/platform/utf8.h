// Small UTF-8 helpers, the one home of the program's UTF-8 rules: decoding as RFC 3629 says
// (overlong forms, surrogates, values past U+10FFFF and cut-off sequences are malformed),
// encoding, upper-casing and the collation weights of case-blind comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmate {

// The length of the UTF-8 character at `pos` with its code point, or 0 for a malformed
// sequence.
std::size_t DecodeOneUtf8(std::string_view text, std::size_t pos, char32_t& cp);
// Every character; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The text holds no malformed sequence.
bool IsValidUtf8(std::string_view text);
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
