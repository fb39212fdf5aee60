// Names and codes of a Palm database are exactly four characters long.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

// A name or code as the database stores it, in four bytes of the ANSI code page: the
// leading whole characters of `text` that fit in four code-page bytes, filled up to four
// characters with NUL characters. This is exactly the text the database reader gives back
// for those four bytes, so a definition's names match the names of the database it wrote,
// in a double-byte code page (two characters) as in an 8-bit one (four).
std::string FourCharacters(std::string_view text);

}  // namespace quillmate
