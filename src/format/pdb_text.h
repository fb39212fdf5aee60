// Text helpers of the database file: character counts of the program's UTF-8 text and the
// fixed-width ANSI text fields of the header and the field descriptors.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "util/platform/code_page.h"

namespace quillmate::pdb {

// Number of characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);
// The first `count` characters of UTF-8 text (all of it when shorter).
std::string FirstCharacters(std::string_view utf8, std::size_t count);

// `text` in the ANSI code page, cut on a character boundary to at most destination.size()
// bytes and filled with zero bytes.
void PutFixedText(std::span<std::uint8_t> destination, std::string_view text);
void PutFixedText(std::span<std::uint8_t> destination, std::string_view text,
                  const CodePage& code_page);

// Whether the database's name keeps every character when written: the header holds at
// most kNameWidth - 1 bytes of it and a terminating zero.
bool NameFitsHeader(std::string_view name);

}  // namespace quillmate::pdb
