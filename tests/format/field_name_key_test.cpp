#include "format/field_name_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/model_test_support.h"
#include "util/platform/code_page.h"

namespace quillmate {
namespace {

using test::ErrorNumberOf;

struct KeyCase {
  std::string name;
  std::string key;
};

class FieldKeyTest : public ::testing::Test {
 protected:
  CodePage code_page_;  // windows-1252
};

TEST_F(FieldKeyTest, GivesUpperCaseHexOfTheFirstFourAnsiCodes) {
  const KeyCase cases[] = {
      {"NAME", "ID:4E414D45"},
      {"name", "ID:6E616D65"},
      {"NAMES AND MORE", "ID:4E414D45"},
      {std::string("AB\0\0", 4), "ID:414200"},  // a zero character gives the digit 0
      {"1234", "ID:31323334"},
      {"\x41\x01\x41\x41", "ID:4114141"},  // no leading zeros, no padding
      {"\x41\x14\x14\x01", "ID:4114141"},
      {"a b:", "ID:6120623A"},
      {"\xC3\x84"
       "bcd",
       "ID:C4626364"},  // U+00C4 is C4 in windows-1252
      {"\xE2\x82\xAC"
       "abc",
       "ID:80616263"},  // the euro sign is 80
      {"\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF", "ID:FFFFFFFF"},
      {"\xE4\xB8\xAD"
       "abc",
       "ID:3F616263"},  // not in the code page: '?'
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(FieldKey(c.name, code_page_), c.key) << "name bytes: " << c.name.size();
  }
}

TEST_F(FieldKeyTest, CountsCharactersNotBytes) {
  // Three characters in four bytes are still too few; four characters in eight bytes do.
  EXPECT_EQ(ErrorNumberOf([this] {
              FieldKey(
                  "\xC3\x84"
                  "bc",
                  code_page_);
            }),
            5);
  EXPECT_EQ(FieldKey("\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", code_page_), "ID:C4D6DCDF");
}

TEST_F(FieldKeyTest, FewerThanFourCharactersIsError5) {
  for (const std::string name : {"", "A", "AB", "ABC", "\xC3\x84"}) {
    EXPECT_EQ(ErrorNumberOf([&] { FieldKey(name, code_page_); }), 5) << name;
  }
}

TEST_F(FieldKeyTest, DoubleByteCharacterGivesItsTwoByteCode) {
  code_page_ = CodePage::Named("CP932");
  // HIRAGANA LETTER A is 82 A0 in Shift-JIS; a single-byte character keeps one code.
  EXPECT_EQ(FieldKey("\xE3\x81\x82"
                     "abc",
                     code_page_),
            "ID:82A0616263");
  EXPECT_EQ(FieldKey("ab\xE3\x81\x82"
                     "c",
                     code_page_),
            "ID:616282A063");
}

TEST(ColumnFieldKey, ANameFindsItsKeyNumbersAndKeysFindNone) {
  const Settings settings;
  struct Case {
    std::string column;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"Date", "ID:44617465"},
      {"date", "ID:64617465"},  // keys keep case: "date" is not "Date"
      {"1234", "1234"},         // reads as a number: a key itself, no field has it
      {" 12 ", " 12 "},         // so do numbers with blanks around
      {"id:1", "ID:1"},         // a key in any case, upper-cased
      {"ID:44617465", "ID:44617465"},
      {"AB", std::nullopt},  // too short for a key
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnFieldKey(c.column, settings), c.key) << c.column;
  }
}

TEST(ColumnFieldKey, ReadsNumbersByTheRegionalForms) {
  Settings settings;
  settings.regional.decimal_separator = ',';
  EXPECT_EQ(ColumnFieldKey("1,5x", settings), std::optional<std::string>("ID:312C3578"));
  EXPECT_EQ(ColumnFieldKey("12,5", settings), std::optional<std::string>("12,5"));
}

}  // namespace
}  // namespace quillmate
