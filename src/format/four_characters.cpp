/*
 * Cuts the text by a round trip through the code page, then pads by characters, not bytes.
 */
#include "format/four_characters.h"

namespace quillmate {

std::string FourCharacters(std::string_view text, const CodePage& code_page) {
  constexpr std::size_t kWidth = 4;
  std::string out = code_page.FromAnsi(code_page.ToAnsiFitting(text, kWidth));
  std::size_t characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte letter counts once.
  for (const char c : out) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters < kWidth) out.append(kWidth - characters, '\0');
  return out;
}

}  // namespace quillmate
