#include "util/platform/argument_text.h"

#include <gtest/gtest.h>

namespace quillmate {
namespace {

// What is left of a Windows command line once the program's own path is taken off.
TEST(ArgumentTextAfterProgram, TakesOffThePathAsWindowsReadsIt) {
  struct Case {
    const char* command_line;
    const char* argument_text;
  };
  const Case cases[] = {
      {"duvoduvo.exe -i notes.pdb", "-i notes.pdb"},
      {"C:\\Tools\\duvoduvo.exe /e \"C:\\My Data\\a.xdf\"", "/e \"C:\\My Data\\a.xdf\""},
      {"\"C:\\Program Files\\Quillmate\\duvoduvo.exe\" -i x.pdb", "-i x.pdb"},
      {"\"C:\\Program Files\\duvoduvo.exe\"-i x.pdb", "-i x.pdb"},  // no blank after the quote
      {"duvoduvo.exe \t  -e  a.xdf  ", "-e  a.xdf  "},              // blanks after the path only
      {"duvoduvo.exe", ""},
      {"\"C:\\Program Files\\duvoduvo.exe\"", ""},
      {"\"C:\\unclosed path -i x.pdb", ""},  // the path runs to the end
      {"", ""},
      {"dir\\duvo\"duvo.exe -i a", "-i a"},  // a quote inside an unquoted path is part of it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArgumentTextAfterProgram(c.command_line), c.argument_text) << c.command_line;
  }
}

}  // namespace
}  // namespace quillmate
