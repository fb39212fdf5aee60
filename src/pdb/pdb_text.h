// Text helpers of the database file: character counts of the program's UTF-8 text and the
// fixed-width ANSI text fields of the header and the field descriptors.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillmate::pdb {

// Number of characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);
// The first `count` characters of UTF-8 text (all of it when shorter).
std::string FirstCharacters(std::string_view utf8, std::size_t count);

// `text` in the ANSI code page, filled with zero bytes or cut to exactly destination.size()
// bytes.
void PutFixedText(std::span<std::uint8_t> destination, std::string_view text);

}  // namespace quillmate::pdb
