/*
 * Converts text in both directions with two Win32 calls each: the first measures the result, the
 * second fills a string of exactly that size. The explicit input length means no terminator is
 * needed or counted.
 */
#include "util/platform/wide_text_windows.h"

#include <windows.h>

#include <climits>

namespace quillmate {

std::wstring ToWide(std::string_view utf8) {
  // The Win32 calls take an int length and fail on 0, so empty text and text longer than INT_MAX
  // both give an empty result.
  if (utf8.empty() || utf8.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(utf8.size());
  const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string FromWide(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return std::string();
  const int length = static_cast<int>(utf16.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace quillmate
