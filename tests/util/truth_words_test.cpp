/*
 * Checks two readings of truth words that differ in strictness. A Boolean field's text goes
 * through a pair of predicates that accept several words and numbers, while a value's conversion
 * accepts only true and false. Both ignore case and surrounding spaces.
 */
#include "util/truth_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmate {
namespace {

TEST(TruthWords, ABooleanFieldsTextIsTrueFalseOrNeither) {
  struct Case {
    std::string text;
    bool is_true;
    bool is_false;
  };
  const Case cases[] = {
      {"TRUE", true, false},    {"true", true, false}, {" Yes ", true, false},
      {"1", true, false},       {"-1", true, false},   {"FALSE", false, true},
      {"no", false, true},      {"0", false, true},    {"", false, true},
      {"   ", false, true},     {"Y", false, false},   {"T", false, false},
      {"on", false, false},     {"2", false, false},   {"maybe", false, false},
      {"\tTRUE", false, false},  // only spaces are trimmed
  };
  // Asking both predicates about each text shows that they are not opposites: "maybe" fails both,
  // whereas empty or blank text counts as false.
  for (const Case& c : cases) {
    EXPECT_EQ(IsTrueWord(c.text), c.is_true) << '"' << c.text << '"';
    EXPECT_EQ(IsFalseWord(c.text), c.is_false) << '"' << c.text << '"';
  }
}

TEST(TruthWords, AValueConvertsByTrueAndFalseOnly) {
  EXPECT_EQ(TruthValueWord(" true "), std::optional<bool>(true));
  EXPECT_EQ(TruthValueWord("False"), std::optional<bool>(false));
  // Words the field predicates accept, such as "YES" and "0", give no value here.
  for (const char* other : {"YES", "NO", "1", "0", "", "truth"}) {
    EXPECT_EQ(TruthValueWord(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace quillmate
