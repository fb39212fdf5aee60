#include "util/ascii_text.h"

#include <gtest/gtest.h>

namespace quillmate {
namespace {

// Only a-z and A-Z change case: the code page's letters (here a windows-1252 e acute and
// UTF-8 u umlaut bytes) and every other byte stay as they are.
TEST(AsciiText, FoldsTheCaseOfAsciiLettersOnly) {
  EXPECT_EQ(AsciiUpper("azAZ09 _-@[`{\xE9\xC3\xBC"), "AZAZ09 _-@[`{\xE9\xC3\xBC");
  EXPECT_EQ(AsciiUpper(""), "");
  EXPECT_EQ(AsciiLower('I'), 'i');
  EXPECT_EQ(AsciiLower('@'), '@');
  EXPECT_EQ(AsciiLower('['), '[');
  EXPECT_EQ(AsciiUpper('`'), '`');
  EXPECT_EQ(AsciiUpper('{'), '{');
  EXPECT_EQ(AsciiLower('\xC9'), '\xC9');

  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {{".pdb", ".PDB", true},  {"Notes.Xdf", "nOTES.xDF", true},
               {"", "", true},          {".pdb", ".pd", false},
               {".pd", ".pdb", false},  {"@", "`", false},
               {"\xE9", "\xC9", false}, {"a b", "A\tB", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

// Only the space is a blank; tabs and line ends are kept unless tabs are named.
TEST(AsciiText, TrimsSpacesOnly) {
  const struct {
    const char* text;
    const char* both;
    const char* right;
    const char* with_tabs;
  } cases[] = {{"", "", "", ""},
               {"   ", "", "", ""},
               {" \t ", "\t", " \t", ""},
               {"a", "a", "a", "a"},
               {"  a b  ", "a b", "  a b", "a b"},
               {"\t a\tb \t", "\t a\tb \t", "\t a\tb \t", "a\tb"},
               {" x\r\n ", "x\r\n", " x\r\n", "x\r\n"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.both) << '[' << c.text << ']';
    EXPECT_EQ(TrimRightBlanks(c.text), c.right) << '[' << c.text << ']';
    EXPECT_EQ(TrimBlanksAndTabs(c.text), c.with_tabs) << '[' << c.text << ']';
  }
}

}  // namespace
}  // namespace quillmate
