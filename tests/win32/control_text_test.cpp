// Text of the core as the Win32 controls show it.
#include <gtest/gtest.h>

#include <string>

#include "win32/dialog_support.h"

namespace quillmate {
namespace {

TEST(ControlText, LineBreaksBecomeCrLfAndNulsAreLeftOut) {
  struct Case {
    std::string text;
    std::wstring shown;
  };
  // The explicit length 4 keeps both zero bytes in the input, where a plain literal would end at
  // the first. The German text is split because an e straight after \x9f would be read as another
  // hex digit.
  const Case cases[] = {
      {"one\rtwo", L"one\r\ntwo"},
      {"one\r\ntwo\r\n", L"one\r\ntwo\r\n"},
      {"one\ntwo", L"one\r\ntwo"},
      {"one\r\rtwo", L"one\r\n\r\ntwo"},
      {std::string("QM\0\0", 4), L"QM"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e \xe6\x97\xa5\xe6\x9c\xac",
       L"Grüße 日本"},
      {"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlText(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace quillmate
