#include "format/four_characters.h"

#include "util/platform/ansi.h"

namespace quillmate {

std::string FourCharacters(std::string_view text) {
  constexpr std::size_t kWidth = 4;
  std::string out = FromAnsi(ToAnsiFitting(text, kWidth));
  std::size_t characters = 0;
  for (const char c : out) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters < kWidth) out.append(kWidth - characters, '\0');
  return out;
}

}  // namespace quillmate
