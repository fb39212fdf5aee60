/*
 * Counts and cuts UTF-8 text at its lead bytes, and fills fixed-width fields with converted ANSI
 * bytes, zero-padded.
 */
#include "format/pdb_text.h"

#include <algorithm>
#include <cstdint>

#include "format/pdb_layout.h"
#include "util/platform/ansi.h"

namespace quillmate::pdb {

namespace {
bool IsContinuationByte(char c) {
  // Bytes of the form 10xxxxxx continue a character: of é, stored as C3 A9, just A9 matches.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!IsContinuationByte(utf8[i])) {
      // Stopping at the next lead byte keeps the last character whole: "éa" with count 1 is cut at
      // i = 2.
      if (seen == count) return std::string(utf8.substr(0, i));
      ++seen;
    }
  }
  return std::string(utf8);
}

void PutFixedText(std::span<std::uint8_t> destination, std::string_view text) {
  const std::string ansi = ToAnsiFitting(text, destination.size());
  // Text as long as the field leaves no zero after it; a caller needing a terminator passes a
  // shorter span.
  std::fill(destination.begin(), destination.end(), std::uint8_t{0});
  std::copy_n(reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size(), destination.begin());
}

void PutFixedText(std::span<std::uint8_t> destination, std::string_view text,
                  const CodePage& code_page) {
  const std::string ansi = code_page.ToAnsiFitting(text, destination.size());
  std::fill(destination.begin(), destination.end(), std::uint8_t{0});
  std::copy_n(reinterpret_cast<const std::uint8_t*>(ansi.data()), ansi.size(), destination.begin());
}

bool NameFitsHeader(std::string_view name) {
  // Measured in ANSI bytes, not characters; strictly less leaves the terminating zero its byte.
  return ToAnsi(name).size() < kNameWidth;
}

}  // namespace quillmate::pdb
