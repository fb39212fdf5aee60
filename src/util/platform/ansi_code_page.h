// Inside the ANSI service: the converter of a code page other than the built-in
// windows-1252, provided by each system (iconv on POSIX, the Win32 calls on Windows).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quillmate {

class CodePageConverter {
 public:
  virtual ~CodePageConverter() = default;
  // A character or byte sequence that cannot be converted becomes '?', skipping one
  // UTF-8 character (ToAnsi) or one byte (FromAnsi).
  virtual std::string ToAnsi(std::string_view utf8) = 0;
  virtual std::string FromAnsi(std::string_view ansi_bytes) = 0;
};

// The converter of the code page `name`; null when the system does not know it.
std::unique_ptr<CodePageConverter> OpenCodePage(const std::string& name);

// The system's own ANSI code page, as a name OpenCodePage takes.
std::string SystemCodePageName();

}  // namespace quillmate
