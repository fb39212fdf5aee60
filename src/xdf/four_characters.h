// Names and codes of a Palm database are exactly four characters long.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

// `text` followed by four NUL characters, cut to its first four characters. Characters,
// not bytes: a character that takes several UTF-8 bytes counts once, as it takes one byte
// in the ANSI code page.
std::string FourCharacters(std::string_view text);

}  // namespace quillmate
