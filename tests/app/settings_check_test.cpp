// Settings that would spoil every value are refused, naming where they came from; the
// others pass. A table of code pages and patterns.
#include "app/settings_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmate {
namespace {

struct Case {
  std::string code_page;  // empty: windows-1252
  std::string short_date;
  std::string long_time;
  std::string refusal;  // a part of the reason; empty: accepted
};

TEST(SettingsRefusal, RefusesSettingsThatSpoilEveryValueAndNamesTheirSource) {
  const Case cases[] = {
      {"", "M/d/yyyy", "h:mm:ss tt", ""},
      {"", "dd.MM.yyyy", "HH:mm", ""},
      {"", "yyyy-MM-dd", "HH:mm:ss", ""},
      {"", "d MMMM yyyy", "tt h:mm:ss", ""},
      {"", "yyyy'y'M'm'd", "H'h'mm", ""},
      {"UTF-8", "M/d/yyyy", "h:mm:ss tt", ""},
      {"windows-1251", "M/d/yyyy", "h:mm:ss tt", ""},
#ifndef _WIN32  // iconv's names; Windows has no converter for them
      {"UTF-16", "M/d/yyyy", "h:mm:ss tt", "SOURCE: the code page 'UTF-16' is not an ANSI"},
      {"UTF-32", "M/d/yyyy", "h:mm:ss tt", "is not an ANSI code page"},
#endif
      {"", "YYYY-MM-DD", "h:mm:ss tt", "DUVODUVO_SHORT_DATE: the date pattern 'YYYY-MM-DD'"},
      {"", "dd/mm/yyyy", "h:mm:ss tt", "DUVODUVO_SHORT_DATE: the date pattern 'dd/mm/yyyy'"},
      {"", "MM/yyyy", "h:mm:ss tt", "DUVODUVO_SHORT_DATE"},
      {"", "M/d/yyyy", "h:mm:ss", "DUVODUVO_LONG_TIME: the time pattern 'h:mm:ss'"},
      {"", "M/d/yyyy", "HH:MM:SS", "DUVODUVO_LONG_TIME"},
      {"", "M/d/yyyy", "HH", "DUVODUVO_LONG_TIME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page + " " + c.short_date + " " + c.long_time);
    Settings settings;
    if (!c.code_page.empty()) settings.code_page = CodePage::Named(c.code_page);
    settings.regional.short_date = c.short_date;
    settings.regional.long_time = c.long_time;
    const std::optional<std::string> refusal = SettingsRefusal(settings, "SOURCE");
    if (c.refusal.empty()) {
      EXPECT_FALSE(refusal.has_value()) << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value());
      EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
    }
  }
}

}  // namespace
}  // namespace quillmate
