/*
 * Converts text by way of UTF-16, which the Win32 calls take, for a code page given by name.
 * OpenCodePage turns the name into a number, checks it with the system and wraps it in a
 * WindowsCodePage. ToAnsi converts the whole text at once, while FromAnsi goes character by
 * character, so a bad byte costs one '?' and the rest is still read. The converter holds just the
 * number, so nothing carries over between calls.
 */
#include <windows.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "util/platform/ansi_code_page.h"
#include "util/platform/utf8.h"

namespace quillmate {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast is needed because std::toupper is undefined for a negative char, which a byte of 0x80
  // or more can be.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<unsigned> Digits(std::string_view text) {
  // Five digits at most keep the value at or below 99999, so the sum below cannot overflow.
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

struct NamedCodePage {
  const char* name;
  unsigned number;
};

// Names other than the numbered forms (windows-NNNN, cpNNNN, ibmNNN, NNNN, ISO-8859-N).
constexpr std::array<NamedCodePage, 14> kNamedCodePages = {{
    {"UTF-8", CP_UTF8},
    {"UTF8", CP_UTF8},
    {"SHIFT_JIS", 932},
    {"SHIFT-JIS", 932},
    {"SJIS", 932},
    {"MS_KANJI", 932},
    {"GBK", 936},
    {"GB2312", 936},
    {"BIG5", 950},
    {"EUC-KR", 949},
    {"KOI8-R", 20866},
    {"KOI8-U", 21866},
    {"US-ASCII", 20127},
    {"ASCII", 20127},
}};

// The Windows code page number a name stands for.
std::optional<unsigned> CodePageNumber(const std::string& name) {
  const std::string upper = Upper(name);
  for (const auto& named : kNamedCodePages) {
    if (upper == named.name) return named.number;
  }
  // The empty prefix comes last and matches any name, so a bare number works too: "ibm850" and
  // "850" both give 850. A prefix followed by something other than digits just moves on to the
  // next form.
  for (std::string_view prefix : {"WINDOWS-", "CP", "IBM", "MS-", ""}) {
    if (upper.compare(0, prefix.size(), prefix) == 0) {
      if (auto number = Digits(std::string_view(upper).substr(prefix.size()))) return number;
    }
  }
  constexpr std::string_view kIso = "ISO-8859-";
  if (upper.compare(0, kIso.size(), kIso) == 0) {
    const auto part = Digits(std::string_view(upper).substr(kIso.size()));
    // ISO-8859-5 gives 28595. Being in range does not mean the system has the page; OpenCodePage
    // asks it.
    if (part && *part >= 1 && *part <= 16) return 28590 + *part;
  }
  return std::nullopt;
}

// Lenient UTF-8 to UTF-16: a malformed sequence becomes '?' for one byte.
std::wstring WideFromUtf8(std::string_view utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeOneUtf8(utf8, pos, cp);
    if (length == 0) {
      wide.push_back(L'?');
      ++pos;
      continue;
    }
    // Characters beyond the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // whose upper bits give D83D and lower ten bits DE00.
    if (cp >= 0x10000) {
      wide.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(cp));
    }
    pos += length;
  }
  return wide;
}

void AppendWideAsUtf8(std::string& out, const wchar_t* wide, int count) {
  for (int i = 0; i < count; ++i) {
    char32_t cp = static_cast<char16_t>(wide[i]);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      // Joins a pair into one character (D83D DE00 gives U+1F600) and steps past its second half,
      // which would otherwise be written again on its own.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
    }
    AppendUtf8(out, cp);
  }
}

// Converts with MultiByteToWideChar and WideCharToMultiByte; the UTF-8 code page takes the
// program's text as it is, with malformed sequences made '?'.
class WindowsCodePage : public CodePageConverter {
 public:
  explicit WindowsCodePage(unsigned number) : number_(number) {}

  std::string ToAnsi(std::string_view utf8) override {
    const std::wstring wide = WideFromUtf8(utf8);
    if (wide.empty() || wide.size() > INT_MAX) return std::string();
    const int length = static_cast<int>(wide.size());
    // No best fit: a character the code page lacks becomes '?', never a look-alike.
    const DWORD flags = number_ == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* fallback = number_ == CP_UTF8 ? nullptr : "?";
    // The first call has no output buffer and just returns the size; the second must use the same
    // flags and fallback for that size to hold.
    const int needed =
        ::WideCharToMultiByte(number_, flags, wide.data(), length, nullptr, 0, fallback, nullptr);
    std::string out(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(number_, flags, wide.data(), length, out.data(), needed, fallback,
                          nullptr);
    return out;
  }

  std::string FromAnsi(std::string_view ansi_bytes) override {
    std::string out;
    out.reserve(ansi_bytes.size());
    std::array<wchar_t, 4> wide{};
    for (std::size_t pos = 0; pos < ansi_bytes.size();) {
      const auto byte = static_cast<unsigned char>(ansi_bytes[pos]);
      // ASCII bytes skip the system call. A trail byte below 0x80 does not reach this test when
      // its pair converts: in code page 932 the bytes 83 5C are read together, so 5C is not taken
      // for a backslash.
      if (byte < 0x80 && number_ != CP_UTF8) {
        out.push_back(static_cast<char>(byte));
        ++pos;
        continue;
      }
      // One character at a time: a lead byte and its trail bytes, or a single byte.
      std::size_t length = 1;
      if (number_ == CP_UTF8) {
        char32_t cp = 0;
        length = DecodeOneUtf8(ansi_bytes, pos, cp);
        if (length == 0) {
          out.push_back('?');
          ++pos;
        } else {
          out.append(ansi_bytes.substr(pos, length));
          pos += length;
        }
        continue;
      }
      if (::IsDBCSLeadByteEx(number_, byte)) length = 2;
      int count = 0;
      // A lead byte at the very end has no trail byte, so count stays 0 and it becomes '?'.
      if (pos + length <= ansi_bytes.size()) {
        count = ::MultiByteToWideChar(number_, MB_ERR_INVALID_CHARS, ansi_bytes.data() + pos,
                                      static_cast<int>(length), wide.data(),
                                      static_cast<int>(wide.size()));
      }
      if (count <= 0) {
        out.push_back('?');
        // Skips one byte even when a pair failed, so the second byte is read again as a character
        // of its own.
        ++pos;
        continue;
      }
      AppendWideAsUtf8(out, wide.data(), count);
      pos += length;
    }
    return out;
  }

 private:
  unsigned number_;
};

}  // namespace

std::unique_ptr<CodePageConverter> OpenCodePage(const std::string& name) {
  const auto number = CodePageNumber(name);
  if (!number || !::IsValidCodePage(*number)) return nullptr;
  return std::make_unique<WindowsCodePage>(*number);
}

std::string SystemCodePageName() {
  const unsigned number = ::GetACP();
  if (number == CP_UTF8) return "UTF-8";
  // CodePageNumber reads this form back, and WINDOWS-1252 is the spelling CodePage::System
  // recognises as its built-in table.
  return "WINDOWS-" + std::to_string(number);
}

}  // namespace quillmate
