/*
 * Turns one argument text into a list of items in two passes. SpaceSwitches first rewrites the
 * text so that switches outside quotes stand apart and an open quote is closed, then
 * ParseCommandLine walks the result and lets ReadItem take one item at a time. Positions in that
 * walk are 1-based, so position p means text[p - 1]. The new items are built aside and stored only
 * after the whole text has been split, and the text is stored after them.
 */
#include "app/command_line.h"

#include <utility>

#include "util/ascii_text.h"
#include "util/error.h"
#include "util/limits.h"

namespace quillmate {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

bool IsSwitchCharacter(char c) {
  return c == '-' || c == '/';
}

}  // namespace

clsCommandLine::clsCommandLine(std::string argument_text) {
  SetCommandLine(std::move(argument_text));
}

void clsCommandLine::SetCommandLine(std::string argument_text) {
  ParseCommandLine(argument_text);  // leaves the object unchanged when it fails
  command_line_ = std::move(argument_text);
}

std::string clsCommandLine::Item(int index) const {
  // Must come before the cast below, which would turn 0 - 1 or a negative index into a huge one.
  if (index < 1) Raise(err::kSubscript);
  if (static_cast<std::size_t>(index) > items_.size()) return std::string();
  return items_[static_cast<std::size_t>(index) - 1];
}

bool clsCommandLine::IsSwitch(int index) const {
  const std::string item = Item(index);
  return !item.empty() && IsSwitchCharacter(item.front());
}

std::string clsCommandLine::SpaceSwitches(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  std::string spaced;
  spaced.reserve(trimmed.size() + 8);
  std::size_t i = 0;
  while (i < trimmed.size()) {
    const char c = trimmed[i];
    // A quoted run is copied whole, so a '-' or '/' inside it gets no blank.
    if (c == kQuote) {
      const auto closing = trimmed.find(kQuote, i + 1);
      if (closing == std::string_view::npos) {
        spaced.append(trimmed.substr(i));
        spaced.push_back(kQuote);
        break;
      }
      spaced.append(trimmed.substr(i, closing - i + 1));
      i = closing + 1;
      continue;
    }
    // An unquoted a/b becomes "a /b" and later gives two items; in "a /b" the blank is already
    // there and none is added.
    if (IsSwitchCharacter(c) && i > 0 && trimmed[i - 1] != kBlank) spaced.push_back(kBlank);
    spaced.push_back(c);
    ++i;
  }
  return spaced;
}

std::string clsCommandLine::ReadItem(std::size_t& position, std::string_view text) {
  std::string item;
  if (position < 1 || position > text.size()) return item;
  const bool quoted = text[position - 1] == kQuote;
  const auto stops = [quoted](char c) {
    return quoted ? c == kQuote : c == kBlank || c == kQuote || IsSwitchCharacter(c);
  };
  // Taking it untested lets "-x" read as one item although '-' is a stop, and it guarantees that
  // the caller's loop moves forward.
  item.push_back(text[position - 1]);  // the first character is always taken
  ++position;
  while (position <= text.size() && !stops(text[position - 1])) {
    item.push_back(text[position - 1]);
    ++position;
  }
  if (quoted && position <= text.size()) {  // stopped on the closing quote: take it too
    item.push_back(kQuote);
    ++position;
  }
  return item;
}

void clsCommandLine::ParseCommandLine(std::string_view text) {
  const std::string working = SpaceSwitches(TrimBlanks(text));
  std::vector<std::string> items;
  std::size_t position = 1;
  while (position <= working.size()) {
    while (position <= working.size() && working[position - 1] == kBlank) ++position;
    if (position > working.size()) break;
    const char c = working[position - 1];
    std::string item;
    if (c == '/') {
      // The slash joins whatever follows it, a blank or a quoted run included.
      ++position;
      // For a slash at the very end ReadItem finds nothing to read, and the item is "/" alone.
      item = ReadItem(position, working);
      item.insert(item.begin(), '/');
    } else if (c == '\'') {
      break;  // the rest of the line is a remark
    } else if (c == kQuote) {
      item = ReadItem(position, working);
      // Both quotes go, and "" leaves an empty item that still counts.
      if (!item.empty() && item.front() == kQuote) item.erase(0, 1);
      if (!item.empty() && item.back() == kQuote) item.pop_back();
    } else {
      item = ReadItem(position, working);
    }
    items.emplace_back(TrimBlanks(item));
    // Count() narrows the size to 16 bits and relies on this limit.
    if (items.size() > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  }
  items_ = std::move(items);
}

}  // namespace quillmate
