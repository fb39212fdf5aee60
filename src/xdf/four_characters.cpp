#include "xdf/four_characters.h"

namespace quillmate {

std::string FourCharacters(std::string_view text) {
  std::string out;
  int characters = 0;
  for (std::size_t i = 0; i < text.size() && characters < 4;) {
    // A UTF-8 lead byte and its continuation bytes (10xxxxxx) make one character.
    std::size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    out.append(text.substr(i, next - i));
    ++characters;
    i = next;
  }
  out.append(static_cast<std::size_t>(4 - characters), '\0');
  return out;
}

}  // namespace quillmate
