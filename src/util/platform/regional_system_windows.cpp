// The regional settings of the user's locale, read with GetLocaleInfoEx.
#include <windows.h>

#include <optional>

#include "util/platform/regional.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {
namespace {

std::optional<std::string> LocaleText(LCTYPE type) {
  wchar_t buffer[128];
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
  if (length <= 0) return std::nullopt;
  return FromWide(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

// A separator the program keeps as one character: ASCII as it is, a no-break or narrow
// no-break space (French, Russian) as a plain blank, anything else not at all.
std::optional<char> SeparatorOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  if (text->size() == 1 && static_cast<unsigned char>((*text)[0]) < 0x80) return (*text)[0];
  if (*text == "\xC2\xA0" || *text == "\xE2\x80\xAF") return ' ';
  return std::nullopt;
}

}  // namespace

RegionalSettings RegionalSettings::FromSystem() {
  RegionalSettings rs;
  if (auto v = LocaleText(LOCALE_SSHORTDATE); v && !v->empty()) rs.short_date = *v;
  if (auto v = LocaleText(LOCALE_STIMEFORMAT); v && !v->empty()) rs.long_time = *v;
  // Locales of the 24-hour clock have empty designators, which the patterns then never use.
  if (auto v = LocaleText(LOCALE_S1159)) rs.am = *v;
  if (auto v = LocaleText(LOCALE_S2359)) rs.pm = *v;
  if (auto c = SeparatorOf(LocaleText(LOCALE_SDECIMAL))) rs.decimal_separator = *c;
  if (auto c = SeparatorOf(LocaleText(LOCALE_STHOUSAND))) rs.thousands_separator = *c;
  if (rs.thousands_separator == rs.decimal_separator) {
    rs.thousands_separator = rs.decimal_separator == ',' ? '.' : ',';
  }
  return rs;
}

}  // namespace quillmate
