/*
 * Checks that a text value keeps its exact bytes through construction, copy, move and
 * reassignment, alone and inside a Variant. Most tests run over one shared set of samples whose
 * lengths lie around the point where storage changes, so that short and long forms and the changes
 * between them are covered.
 */
#include "util/compact_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate {
namespace {

const RegionalSettings kUs;  // the text of a text value does not depend on it

// Lengths on both sides of the 15 bytes held in place, with bytes that a C string would
// cut short or a sign mistake would mangle.
std::vector<std::string> SampleTexts() {
  // The explicit length keeps the zero bytes; built from the bare literal, this string would end
  // at the first one and be empty.
  std::vector<std::string> texts = {"", "a", std::string("\0x\0", 3), "\xE9t\xE9", "F01A"};
  for (std::size_t n : {14, 15, 16, 17, 31, 1000}) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
    texts.push_back(text);
  }
  texts.push_back(std::string(15, '\0'));
  texts.push_back(std::string(16, '\xFF'));
  return texts;
}

TEST(CompactText, HoldsEveryTextExactly) {
  for (const std::string& text : SampleTexts()) {
    SCOPED_TRACE(text.size());
    const CompactText held(text);
    EXPECT_EQ(held.size(), text.size());
    EXPECT_EQ(held.empty(), text.empty());
    EXPECT_EQ(held.View(), text);
    EXPECT_EQ(held.Str(), text);
    EXPECT_TRUE(held == text);
  }
}

TEST(CompactText, CopiesAndMovesKeepTheTextAndLeaveTheSourceUsable) {
  for (const std::string& text : SampleTexts()) {
    SCOPED_TRACE(text.size());
    CompactText original(text);
    CompactText copy(original);
    EXPECT_EQ(copy.View(), text);
    EXPECT_EQ(original.View(), text);

    CompactText moved(std::move(copy));
    EXPECT_EQ(moved.View(), text);
    // Stricter than std::string, whose moved-from content is unspecified: the source must be empty
    // and still take a new text.
    EXPECT_TRUE(copy.empty());  // a moved-from text is left empty
    copy = "reused after the move, and long";
    EXPECT_EQ(copy.View(), "reused after the move, and long");

    CompactText assigned("x");
    assigned = original;
    EXPECT_EQ(assigned.View(), text);
    // The target starts with 40 bytes, so a short sample has to replace a long text and not just
    // fill an empty one.
    CompactText move_assigned(std::string(40, 'q'));
    move_assigned = std::move(assigned);
    EXPECT_EQ(move_assigned.View(), text);
  }
}

TEST(CompactText, ReassignmentBetweenShortAndLongText) {
  const std::vector<std::string> texts = SampleTexts();
  for (const std::string& from : texts) {
    // Pairs each sample with all of them, itself included, so storage changes in both directions,
    // such as 15 to 16 bytes and back.
    for (const std::string& to : texts) {
      CompactText held(from);
      held = to;
      ASSERT_EQ(held.View(), to) << from.size() << " -> " << to.size();
    }
  }
}

TEST(CompactText, AssigningItsOwnTextOrAPartOfItKeepsTheRightBytes) {
  for (const std::string& text : SampleTexts()) {
    SCOPED_TRACE(text.size());
    CompactText held(text);
    const CompactText& same = held;
    held = same;
    EXPECT_EQ(held.View(), text);
    CompactText& alias = held;
    // A move onto itself must keep the text, although a move to another object empties the source.
    held = std::move(alias);
    EXPECT_EQ(held.View(), text);
    if (text.size() > 2) {
      // The view points into the bytes being replaced, so they must be read before they are
      // overwritten or released. With 16 bytes the remaining 15 also move from outside storage to
      // the place inside the object.
      held = held.View().substr(1);
      EXPECT_EQ(held.View(), text.substr(1));
    }
  }
}

TEST(CompactText, AViewWithoutDataGivesEmptyText) {
  const std::string_view nothing;  // data() is null
  CompactText held(nothing);
  EXPECT_TRUE(held.empty());
  // A long text comes first so that assigning the null view has something to clear.
  held = "longer than fifteen bytes";
  held = nothing;
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(Variant(nothing).ToText(kUs), "");
}

TEST(CompactText, TextValuesKeepTheirContentInsideVariants) {
  for (const std::string& text : SampleTexts()) {
    SCOPED_TRACE(text.size());
    Variant value(text);
    Variant copy = value;
    Variant moved = std::move(value);
    EXPECT_EQ(copy.ToText(kUs), text);
    EXPECT_EQ(moved.ToText(kUs), text);
    // Holding a number in between makes the next assignment change the kind of value, not just
    // replace one text with another.
    copy = Variant(3);
    copy = moved;
    EXPECT_EQ(copy.ToText(kUs), text);
  }
}

}  // namespace
}  // namespace quillmate
