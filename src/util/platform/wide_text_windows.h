// Windows only: UTF-8 text of the program to and from the UTF-16 text of the Win32 calls.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

// Malformed UTF-8 sequences become U+FFFD; so do unpaired surrogates the other way.
std::wstring ToWide(std::string_view utf8);
std::string FromWide(std::wstring_view utf16);

}  // namespace quillmate
