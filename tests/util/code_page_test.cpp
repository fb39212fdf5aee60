#include "util/platform/code_page.h"

#include <gtest/gtest.h>

#include "support/environment.h"
#include "util/error.h"
#include "util/settings.h"

namespace quillmate {
namespace {

class AnsiTest : public ::testing::Test {
 protected:
  CodePage page_ = CodePage::Named("windows-1252");
  std::string ToAnsi(std::string_view utf8) const { return page_.ToAnsi(utf8); }
  std::string FromAnsi(std::string_view ansi) const { return page_.FromAnsi(ansi); }
};

TEST_F(AnsiTest, EveryByteOfWindows1252RoundTrips) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  const std::string text = FromAnsi(all_bytes);
  EXPECT_EQ(ToAnsi(text), all_bytes);
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(ToAnsi(FromAnsi(one)), one) << "byte " << b;
  }
}

TEST_F(AnsiTest, ACharacterBeyondAsciiIsFoundWhereverItLiesInALongRun) {
  // ASCII runs are passed over eight bytes at a time: the character must be found in every
  // lane and in the tail.
  for (std::size_t at = 0; at < 21; ++at) {
    const std::string ascii(at, 'a');
    const std::string tail(20 - at, 'z');
    EXPECT_EQ(ToAnsi(ascii + "\xC3\xA9" + tail), ascii + "\xE9" + tail) << at;
    EXPECT_EQ(FromAnsi(ascii + "\xE9" + tail), ascii + "\xC3\xA9" + tail) << at;
  }
}

TEST_F(AnsiTest, KnownCharactersBothWays) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\xE2\x82\xAC", "\x80"},  // euro sign
      {"\xE2\x80\x9C"
       "a"
       "\xE2\x80\x9D",
       "\x93"
       "a"
       "\x94"},                            // curly quotes
      {"\xC5\xB8", "\x9F"},                // Y with diaeresis
      {"\xC2\xA0", "\xA0"},                // no-break space
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // été
      {"\xC3\xBF", "\xFF"},
      {"\xC2\x81", "\x81"},  // the unassigned bytes keep their C1 controls
      {"\xC2\x8D", "\x8D"},
      {"\xC2\x8F", "\x8F"},
      {"\xC2\x90", "\x90"},
      {"\xC2\x9D", "\x9D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsi(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(FromAnsi(c.ansi), c.utf8) << c.utf8;
  }
}

TEST_F(AnsiTest, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToAnsi("a\xE4\xB8\xAD"
                   "b"),
            "a?b");                                    // CJK character
  EXPECT_EQ(ToAnsi("\xF0\x9F\x98\x80"), "?");          // emoji: one character, one mark
  EXPECT_EQ(ToAnsi("\xC2\x80"), "?");                  // U+0080 has no byte in 1252
  EXPECT_EQ(ToAnsi("\xE2\x82\xAC\xC4\x80"), "\x80?");  // euro kept, A macron lost
}

TEST_F(AnsiTest, MalformedUtf8NeverCrashesAndBecomesQuestionMarks) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"\xFF", "?"},
      {"a\x80z", "a?z"},             // stray continuation byte
      {"\xC3", "?"},                 // cut off at the end
      {"\xE2\x82", "??"},            // cut-off three-byte sequence: each byte reported
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(ToAnsi(c.input), c.expected);
}

TEST_F(AnsiTest, SizesCountBytes) {
  EXPECT_EQ(ToAnsi("\xC3\xA9\xE2\x82\xAC").size(), 2u);
  EXPECT_EQ(FromAnsi("\xE9\x80").size(), 5u);
}

TEST_F(AnsiTest, OtherCodePagesGoThroughTheSystemConverter) {
  page_ = CodePage::Named("ISO-8859-7");  // Greek
  EXPECT_EQ(page_.Name(), "ISO-8859-7");
  EXPECT_EQ(ToAnsi("\xCE\xB1\xCE\xB2"), "\xE1\xE2");  // alpha beta
  EXPECT_EQ(FromAnsi("\xE1\xE2"), "\xCE\xB1\xCE\xB2");
#ifdef _WIN32
  // Windows' code page 28597 follows the 8859-7 of 1987, which has no euro sign.
  EXPECT_EQ(ToAnsi("x\xE2\x82\xAC"
                   "y"),
            "x?y");
#else
  EXPECT_EQ(ToAnsi("x\xE2\x82\xAC"
                   "y"),
            "x\xA4y");  // euro exists in 8859-7:2003
#endif
  EXPECT_EQ(ToAnsi("x\xE4\xB8\xAD"
                   "y"),
            "x?y");                         // unmappable
  EXPECT_EQ(ToAnsi("x\xFFy\xC3"), "x?y?");  // malformed input
  EXPECT_EQ(FromAnsi("a\xFF"
                     "b"),
            "a?b");  // a byte the code page leaves unassigned
}

TEST_F(AnsiTest, MultiByteCodePages) {
  page_ = CodePage::Named("SHIFT_JIS");
  const std::string ansi = ToAnsi("A\xE4\xB8\xAD");  // A and a CJK character
  EXPECT_EQ(ansi, "A\x92\x86");
  EXPECT_EQ(FromAnsi(ansi), "A\xE4\xB8\xAD");
  EXPECT_EQ(FromAnsi("A\x92"), "A?");  // a lead byte without its trail byte
}

TEST_F(AnsiTest, KeepsPlainAsciiWhereEveryPlainCharacterIsItselfBothWays) {
  const struct {
    const char* name;
    bool keeps;
  } cases[] = {
      {"windows-1252", true},
      {"CP932", true},
      {"UTF-8", true},
      {"ISO-8859-7", true},
      {"UTF-16LE", false},
      {"UTF-7", false},
      {"IBM037", false},
      {"HZ", false},
#ifndef _WIN32
      // iconv's Shift_JIS reads 0x5C as the yen sign; Windows takes the name for 932.
      {"SHIFT_JIS", false},
#endif
  };
  int tried = 0;
  for (const auto& c : cases) {
    CodePage page;
    try {
      page = CodePage::Named(c.name);
    } catch (const QmError&) {
      continue;  // not offered by this system
    }
    ++tried;
    EXPECT_EQ(page.KeepsPlainAscii(), c.keeps) << c.name;
    EXPECT_EQ(CodePage(page).KeepsPlainAscii(), c.keeps) << c.name << ", copied";
  }
  EXPECT_GE(tried, 4);
}

TEST(IsPlainAscii, TabLineEndsAndPrintableCharactersOnly) {
  const std::string printable = "The quick brown fox, 12 \"jumps\" ~{+AGE-}\t\r\n";
  EXPECT_TRUE(IsPlainAscii(""));
  EXPECT_TRUE(IsPlainAscii(printable + printable + printable));
  for (const char odd : {'\0', '\x1B', '\x7F', '\x80', '\xE9', '\xFF'}) {
    // Wherever it lies: in a run read sixteen or eight bytes at a time, or in the rest.
    for (std::size_t at = 0; at < printable.size(); ++at) {
      std::string text = printable;
      text[at] = odd;
      EXPECT_FALSE(IsPlainAscii(text)) << static_cast<int>(odd) << " at " << at;
    }
  }
}

TEST_F(AnsiTest, SpellingsOfWindows1252UseTheBuiltInTable) {
  for (const char* name : {"CP1252", "windows-1252", "WINDOWS-1252"}) {
    EXPECT_EQ(CodePage::Named(name).FromAnsi("\x81\x80"), "\xC2\x81\xE2\x82\xAC") << name;
  }
}

TEST_F(AnsiTest, UnknownCodePageIsRefused) {
  try {
    CodePage::Named("NO-SUCH-CODE-PAGE");
    FAIL() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), err::kInvalidCall);
  }
  EXPECT_EQ(ToAnsi("\xE2\x82\xAC"), "\x80");
}

TEST_F(AnsiTest, TheEnvironmentChoosesTheDefault) {
  quillmate::testing::SetEnvironment("DUVODUVO_CODEPAGE", "ISO-8859-5");
  const CodePage chosen = Settings::FromEnvironment().code_page;
  EXPECT_EQ(chosen.Name(), "ISO-8859-5");
  EXPECT_EQ(chosen.FromAnsi("\xB0"), "\xD0\x90");  // Cyrillic A
  quillmate::testing::SetEnvironment("DUVODUVO_CODEPAGE", "NO-SUCH-CODE-PAGE");
  EXPECT_EQ(Settings::FromEnvironment().code_page.Name(), "WINDOWS-1252");
  quillmate::testing::UnsetEnvironment("DUVODUVO_CODEPAGE");
  EXPECT_EQ(Settings::FromEnvironment().code_page.Name(), "WINDOWS-1252");
}

}  // namespace
}  // namespace quillmate
