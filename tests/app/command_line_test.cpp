/*
 * Pins down how clsCommandLine cuts one argument text into items, mostly with tables of a text and
 * its expected result. Whole texts are checked first through Count and Item, then the two static
 * steps on their own: SpaceSwitches, which sets switches apart with blanks, and ReadItem, which
 * takes one item from a given position. Items and positions count from 1. The last tests cover
 * reading outside the range, replacing the text, and the limit of 32767 items, past which the
 * object must keep its earlier state.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "util/error.h"

namespace quillmate {
namespace {

// Item counts from 1, so the loop runs up to and including Count.
std::vector<std::string> ItemsOf(const clsCommandLine& command_line) {
  std::vector<std::string> items;
  for (int i = 1; i <= command_line.Count(); ++i) items.push_back(command_line.Item(i));
  return items;
}

using Items = std::vector<std::string>;

TEST(clsCommandLine, SplitsArgumentTexts) {
  struct Case {
    std::string text;
    Items items;
  };
  // A dash or slash outside quotes starts a new item even in the middle of a name: C:\a-b.pdb
  // falls into C:\a and -b.pdb, and only quotes keep such a path whole. A missing closing quote is
  // tolerated, and an apostrophe at the start of an item drops the rest of the text.
  const Case cases[] = {
      {"-i file.pdb", {"-i", "file.pdb"}},
      {"/I \"C:\\My Files\\a-b.pdb\"", {"/I", "C:\\My Files\\a-b.pdb"}},
      {"-i C:\\a-b.pdb", {"-i", "C:\\a", "-b.pdb"}},
      {"-e\"x y.xdf\"", {"-e", "x y.xdf"}},
      {"file.pdb-i", {"file.pdb", "-i"}},
      {"-ifile.pdb", {"-ifile.pdb"}},
      {"-i \"a.pdb", {"-i", "a.pdb"}},
      {"-i a.pdb b.pdb", {"-i", "a.pdb", "b.pdb"}},
      {"-i a.pdb 'rest", {"-i", "a.pdb"}},
      {"-i \"\"", {"-i", ""}},
      {"--x", {"-", "-x"}},
      {"C:/dir/f.pdb -i", {"C:", "/dir", "/f.pdb", "-i"}},
      // More of the same rules.
      {"", {}},
      {"     ", {}},
      {"  -i   file.pdb  ", {"-i", "file.pdb"}},
      {"/ i", {"/ i"}},  // the slash joins the blank after it
      {"/\"a b\"", {"/\"a b\""}},
      {"-", {"-"}},
      {"/", {"/"}},
      {"'only a remark", {}},
      {"a'b", {"a'b"}},                    // an apostrophe inside an item is a character
      {"-i\tfile.pdb", {"-i\tfile.pdb"}},  // a tab is no blank
      {"\"a\"\"b\"", {"a", "b"}},
      {"\"a\"-i", {"a", "-i"}},
      {"x\"y z\"", {"x", "y z"}},
      {"\"C:\\x\\it's.pdb\" -e", {"C:\\x\\it's.pdb", "-e"}},
      {"/e/i", {"/e", "/i"}},
      {"\"  padded  \"", {"padded"}},  // items are trimmed
  };
  for (const Case& c : cases) {
    const clsCommandLine command_line(c.text);
    EXPECT_EQ(ItemsOf(command_line), c.items) << "text: [" << c.text << "]";
    // The text is handed back as it was given, not in its spaced or trimmed form.
    EXPECT_EQ(command_line.CommandLine(), c.text);
  }
}

TEST(clsCommandLine, SpaceSwitchesSeparatesSwitchesOutsideQuotes) {
  struct Case {
    const char* text;
    const char* spaced;
  };
  // Outer blanks go, inner runs stay as they are, and an open quote gets its closing one. In
  // "a//b" each slash gets its own blank, which gives "a / /b".
  const Case cases[] = {
      {"file.pdb-i", "file.pdb -i"},
      {"C:\\a-b.pdb", "C:\\a -b.pdb"},
      {"  -i  x  ", "-i  x"},
      {"\"a-b/c\"-e", "\"a-b/c\" -e"},
      {"-i \"open", "-i \"open\""},
      {"a//b", "a / /b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(clsCommandLine::SpaceSwitches(c.text), c.spaced) << c.text;
}

TEST(clsCommandLine, ReadItemLeavesThePositionOnTheStop) {
  struct Case {
    const char* text;
    std::size_t start;
    const char* item;
    // The position of the character that stopped the item, or one past the end: the four
    // characters of "a b with its opening quote end at 5.
    std::size_t end;
  };
  const Case cases[] = {
      {"-i x", 1, "-i", 3},
      {"ab-c", 1, "ab", 3},
      {"ab\"c\"", 1, "ab", 3},
      {"\"a b\"c", 1, "\"a b\"", 6},  // the closing quote is taken
      {"\"a b", 1, "\"a b", 5},
      {"--", 1, "-", 2},  // the first character is taken even when it stops others
      {"x", 2, "", 2},
  };
  for (const Case& c : cases) {
    // ReadItem moves the position it is given, so it gets a copy and the table stays constant.
    std::size_t position = c.start;
    EXPECT_EQ(clsCommandLine::ReadItem(position, c.text), c.item) << c.text;
    EXPECT_EQ(position, c.end) << c.text;
  }
}

TEST(clsCommandLine, ItemsAndSwitchesByPosition) {
  // The empty pair of quotes counts as an item, which makes four.
  clsCommandLine command_line("-i /e file \"\"");
  ASSERT_EQ(command_line.Count(), 4);
  EXPECT_TRUE(command_line.IsSwitch(1));
  EXPECT_TRUE(command_line.IsSwitch(2));
  EXPECT_FALSE(command_line.IsSwitch(3));
  EXPECT_FALSE(command_line.IsSwitch(4));  // empty item
  EXPECT_FALSE(command_line.IsSwitch(5));  // past Count
  EXPECT_EQ(command_line.Item(5), "");
  // Past the last item the answer is an empty text, but position 0 is an error.
  EXPECT_THROW(command_line.Item(0), QmError);

  command_line.SetCommandLine("only");
  EXPECT_EQ(command_line.Count(), 1);
  EXPECT_EQ(command_line.Item(1), "only");
  EXPECT_EQ(command_line.Item(2), "");
}

TEST(clsCommandLine, DefaultsToNothingAndNeverReadsTheProcess) {
  const clsCommandLine command_line;
  EXPECT_EQ(command_line.CommandLine(), "");
  EXPECT_EQ(command_line.Count(), 0);
}

TEST(clsCommandLine, MoreItemsThanACounterHoldsIsAnOverflowThatChangesNothing) {
  clsCommandLine command_line("-i a.pdb");
  std::string huge;
  for (int i = 0; i < 32768; ++i) huge += "a ";
  // Caught by hand because the error number matters, not just the type.
  try {
    command_line.SetCommandLine(huge);
    FAIL() << "no error";
  } catch (const QmError& e) {
    EXPECT_EQ(e.Number(), err::kOverflow);
  }
  // A failed call must leave both the old text and the old items in place.
  EXPECT_EQ(command_line.CommandLine(), "-i a.pdb");
  EXPECT_EQ(command_line.Count(), 2);

  // Dropping two characters takes off one "a " and so one item.
  huge.resize(huge.size() - 2);  // exactly 32767 items fit
  command_line.SetCommandLine(huge);
  EXPECT_EQ(command_line.Count(), 32767);
}

}  // namespace
}  // namespace quillmate
