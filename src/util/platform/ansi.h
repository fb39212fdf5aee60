// Conversion between the program's UTF-8 text and the system's ANSI code page (the
// system's own on Windows, windows-1252 elsewhere) unless DUVODUVO_CODEPAGE names another
// (iconv names on POSIX; Windows takes names like windows-1251, CP932 or UTF-8). A character the
// code page cannot hold becomes '?'. Every byte of windows-1252 maps to a character and
// back, the five unassigned ones included, so no stored byte is lost.
#pragma once

#include <string>
#include <string_view>

#include "util/platform/code_page.h"

namespace quillmate {

// The code page DUVODUVO_CODEPAGE names (an unknown one is reported on standard error),
// else the system's own.
CodePage CodePageFromEnvironment();

std::string ToAnsi(std::string_view utf8);
std::string FromAnsi(std::string_view ansi_bytes);

// The code-page bytes of the longest run of leading whole characters of `utf8` that fits
// in `max_bytes`: a fixed-width field of the database never ends in half a double-byte
// character.
std::string ToAnsiFitting(std::string_view utf8, std::size_t max_bytes);

// The code page in force and a way for tests to choose another ("" restores the default).
std::string AnsiCodePageName();
void SetAnsiCodePage(const std::string& name);

}  // namespace quillmate
