// Names and codes of a Palm database are exactly four characters long.
#pragma once

#include <string>
#include <string_view>

#include "util/platform/code_page.h"

namespace quillmate {

// A name or code as the database stores it, in four bytes of `code_page`: the
// leading whole characters of `text` that fit in four code-page bytes, filled up to four
// characters with NUL characters. This is exactly the text the database reader gives back
// for those four bytes, so a definition's names match the names of the database it wrote,
// in a double-byte code page (two characters) as in an 8-bit one (four).
std::string FourCharacters(std::string_view text, const CodePage& code_page);

}  // namespace quillmate
