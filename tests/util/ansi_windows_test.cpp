// The names DUVODUVO_CODEPAGE takes on Windows, where the Win32 calls convert.
#include <gtest/gtest.h>

#include "util/error.h"
#include "util/platform/code_page.h"

namespace quillmate {
namespace {

TEST(AnsiWindows, CodePageNamesReachTheirCodePages) {
  struct Case {
    const char* name;
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"windows-1251", "\xD0\x96", "\xC6"},       // Cyrillic Zhe
      {"CP1250", "\xC5\x91", "\xF5"},             // o with double acute
      {"cp932", "\xE4\xB8\xAD", "\x92\x86"},      // a CJK character
      {"1253", "\xCE\xB1", "\xE1"},               // Greek alpha
      {"IBM850", "\xC3\xA9", "\x82"},             // e acute
      {"UTF-8", "\xE2\x82\xAC", "\xE2\x82\xAC"},  // the text as it is
      {"utf8", "x\xFFy", "x?y"},                  // malformed input made '?'
  };
  for (const Case& c : cases) {
    const CodePage page = CodePage::Named(c.name);
    EXPECT_EQ(page.Name(), c.name);
    EXPECT_EQ(page.ToAnsi(c.utf8), c.ansi) << c.name;
    if (std::string(c.name) != "utf8") {
      EXPECT_EQ(page.FromAnsi(c.ansi), c.utf8) << c.name;
    }
  }
}

TEST(AnsiWindows, NamesNoCodePageStandsForAreRefused) {
  for (const char* name : {"windows-99999", "CP", "ISO-8859-99", "KLINGON"}) {
    EXPECT_THROW(CodePage::Named(name), QmError) << name;
  }
}

}  // namespace
}  // namespace quillmate
