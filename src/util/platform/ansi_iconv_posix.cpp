#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "util/ascii_text.h"
#include "util/platform/ansi_code_page.h"
#include "util/platform/utf8.h"

namespace quillmate {
namespace {

// One iconv converter pair for a code page.
class IconvCodePage : public CodePageConverter {
 public:
  explicit IconvCodePage(const std::string& name)
      : to_ansi_(::iconv_open(name.c_str(), "UTF-8")),
        from_ansi_(::iconv_open("UTF-8", name.c_str())) {}
  ~IconvCodePage() {
    if (Valid(to_ansi_)) ::iconv_close(to_ansi_);
    if (Valid(from_ansi_)) ::iconv_close(from_ansi_);
  }
  IconvCodePage(const IconvCodePage&) = delete;
  IconvCodePage& operator=(const IconvCodePage&) = delete;

  bool Usable() const { return Valid(to_ansi_) && Valid(from_ansi_); }

  std::string ToAnsi(std::string_view utf8) override { return Convert(true, utf8); }
  std::string FromAnsi(std::string_view ansi_bytes) override { return Convert(false, ansi_bytes); }

 private:
  std::string Convert(bool to_ansi, std::string_view input) {
    iconv_t cd = to_ansi ? to_ansi_ : from_ansi_;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::string buffer(input.size() * 4 + 16, '\0');
    std::size_t pos = 0;
    while (pos < input.size()) {
      char* in_ptr = const_cast<char*>(input.data() + pos);
      std::size_t in_left = input.size() - pos;
      char* out_ptr = buffer.data();
      std::size_t out_left = buffer.size();
      const std::size_t result = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
      const int error_number = errno;
      if (to_ansi && result != static_cast<std::size_t>(-1) && result > 0) {
        // Some C libraries (musl) put a character of their own choosing in place of one
        // the code page cannot hold and only count it: each character again on its own,
        // so the ones that cannot be held are found and become '?' as everywhere else.
        out += ConvertEachCharacter(cd, input.substr(pos));
        return out;
      }
      out.append(buffer.data(), buffer.size() - out_left);
      pos = input.size() - in_left;
      if (result != static_cast<std::size_t>(-1)) break;
      if (error_number == E2BIG) continue;
      // EILSEQ or EINVAL: an unmappable character or a malformed or cut-off sequence.
      std::size_t skip = 1;
      if (to_ansi) {
        char32_t cp;
        skip = std::max<std::size_t>(1, DecodeOneUtf8(input, pos, cp));
      }
      out.push_back('?');
      pos += skip;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state of stateful code pages.
    char* out_ptr = buffer.data();
    std::size_t out_left = buffer.size();
    if (::iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) {
      out.append(buffer.data(), buffer.size() - out_left);
    }
    return out;
  }

  // UTF-8 to the code page one character at a time: '?' for each that converts with an
  // error or only by substitution.
  static std::string ConvertEachCharacter(iconv_t cd, std::string_view utf8) {
    std::string out;
    char buffer[16];
    std::size_t pos = 0;
    while (pos < utf8.size()) {
      char32_t cp;
      const std::size_t length = std::max<std::size_t>(1, DecodeOneUtf8(utf8, pos, cp));
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
      char* in_ptr = const_cast<char*>(utf8.data() + pos);
      std::size_t in_left = std::min(length, utf8.size() - pos);
      char* out_ptr = buffer;
      std::size_t out_left = sizeof buffer;
      const std::size_t result = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
      if (result == 0 && in_left == 0) {
        ::iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
        out.append(buffer, sizeof buffer - out_left);
      } else {
        out.push_back('?');
      }
      pos += length;
    }
    return out;
  }

  static bool Valid(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t to_ansi_;
  iconv_t from_ansi_;
};

// Windows' Japanese code page under its other names, for a C library that knows it only as
// the Shift_JIS it extends (musl, the browser's): the same for kana, kanji and ASCII, while
// the rows Windows added (NEC and IBM characters) cannot be converted there and become '?'.
bool IsWindowsJapanese(const std::string& name) {
  const std::string upper = AsciiUpper(name);
  return upper == "CP932" || upper == "MS932" || upper == "WINDOWS-31J";
}

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePage(const std::string& name) {
  auto converter = std::make_unique<IconvCodePage>(name);
  if (converter->Usable()) return converter;
  if (IsWindowsJapanese(name)) {
    converter = std::make_unique<IconvCodePage>("SHIFT_JIS");
    if (converter->Usable()) return converter;
  }
  return nullptr;
}

// POSIX systems have no ANSI code page of their own: the program's default is windows-1252.
std::string SystemCodePageName() {
  return "WINDOWS-1252";
}

}  // namespace quillmate
