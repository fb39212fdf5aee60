#include "format/field_name_key.h"

#include <cstddef>
#include <cstdint>

#include "util/ascii_text.h"
#include "util/error.h"
#include "util/platform/code_page.h"
#include "util/platform/regional.h"
#include "util/platform/utf8.h"

namespace quillmate {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Length in bytes of the UTF-8 character starting at `pos`. A malformed sequence counts as
// a one-byte character, so every byte belongs to exactly one character.
std::size_t CharLength(std::string_view text, std::size_t pos) {
  char32_t cp = 0;
  const std::size_t length = DecodeOneUtf8(text, pos, cp);
  return length == 0 ? 1 : length;
}

// Appends one byte in hexadecimal: without a leading zero when it opens a character's
// code, with two digits when it continues a multi-byte code.
void AppendHexByte(std::string& out, std::uint8_t byte, bool leading) {
  if (!leading || byte >= 0x10) out.push_back(kHexDigits[byte >> 4]);
  out.push_back(kHexDigits[byte & 0x0F]);
}

void AppendCharCode(std::string& out, std::string_view utf8_char, const CodePage& code_page) {
  const auto first = static_cast<unsigned char>(utf8_char[0]);
  if (utf8_char.size() == 1 && first < 0x80) {
    // ANSI code pages agree with ASCII; skipping the conversion keeps key building cheap
    // for the hundreds of thousands of fields a reader creates.
    AppendHexByte(out, first, true);
    return;
  }
  const std::string ansi = code_page.ToAnsi(utf8_char);
  if (ansi.empty()) {
    out.push_back('0');
    return;
  }
  // A double-byte character gives its two-byte code as one number.
  bool leading = true;
  for (char byte : ansi) {
    AppendHexByte(out, static_cast<std::uint8_t>(byte), leading);
    leading = false;
  }
}

}  // namespace

bool TryFieldKey(std::string_view name, std::string& key, const CodePage& code_page) {
  std::size_t ends[4];
  std::size_t pos = 0;
  for (std::size_t& end : ends) {
    if (pos >= name.size()) return false;
    pos += CharLength(name, pos);
    end = pos;
  }
  key.assign("ID:");
  std::size_t start = 0;
  for (std::size_t end : ends) {
    AppendCharCode(key, name.substr(start, end - start), code_page);
    start = end;
  }
  return true;
}

std::string FieldKey(std::string_view name, const CodePage& code_page) {
  std::string key;
  if (!TryFieldKey(name, key, code_page)) Raise(err::kInvalidCall);
  return key;
}

bool IsKeyText(std::string_view text) {
  return text.size() >= 3 && EqualsIgnoringAsciiCase(text.substr(0, 3), "ID:");
}

std::optional<std::string> ColumnFieldKey(std::string_view name, const Settings& settings) {
  if (ParseNumber(name, settings.regional).has_value() || IsKeyText(name)) {
    return AsciiUpper(name);
  }
  std::string key;
  if (!TryFieldKey(name, key, settings.code_page)) return std::nullopt;
  return key;
}

}  // namespace quillmate
