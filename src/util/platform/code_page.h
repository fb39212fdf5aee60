// A code page of the database files: turns the program's UTF-8 text into its bytes and
// back. windows-1252 is built in; any other comes from the system (iconv on POSIX, the
// Win32 calls on Windows). A character the code page cannot hold becomes '?'. Every byte of
// windows-1252 maps to a character and back, the five unassigned ones included, so no
// stored byte is lost. A value: each copy opens a converter of its own, so every run (and
// every job of a batch) that copies its settings converts without waiting for another.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quillmate {

class CodePage {
 public:
  // windows-1252.
  CodePage();
  // The code page `name` ("" the system's own); error 5 "Unknown code page: 'name'" when
  // the system does not know it.
  static CodePage Named(const std::string& name);
  // The system's own ANSI code page (windows-1252 on POSIX systems).
  static CodePage System();

  CodePage(const CodePage& other);
  CodePage& operator=(const CodePage& other);
  CodePage(CodePage&&) noexcept;
  CodePage& operator=(CodePage&&) noexcept;
  ~CodePage();

  const std::string& Name() const { return name_; }
  // It reads and writes every plain ASCII character (IsPlainAscii) as itself, whatever comes
  // before or after it, as every ANSI code page (and UTF-8) does. Code pages that are not
  // ASCII at all (UTF-16, EBCDIC) do not, nor do those in which plain characters change the
  // meaning of what follows (UTF-7's "+", HZ's "~{"). Plain text in such a code page is
  // stored and read as it stands, unconverted.
  bool KeepsPlainAscii() const { return keeps_plain_ascii_; }
  std::string ToAnsi(std::string_view utf8) const;
  std::string FromAnsi(std::string_view ansi_bytes) const;
  // FromAnsi's text, appended to `out`.
  void AppendFromAnsi(std::string& out, std::string_view ansi_bytes) const;
  // The code-page bytes of the longest run of leading whole characters of `utf8` that fits
  // in `max_bytes`: a fixed-width field of the database never ends in half a double-byte
  // character.
  std::string ToAnsiFitting(std::string_view utf8, std::size_t max_bytes) const;

 private:
  class Converter;  // a system converter, one call at a time
  std::string name_;
  std::unique_ptr<Converter> converter_;  // null for the built-in windows-1252
  bool keeps_plain_ascii_ = true;
};

// Tab, line ends and the printable ASCII characters only: what most text holds throughout.
bool IsPlainAscii(std::string_view text);

}  // namespace quillmate
