// Splits a Windows-style argument text (the process's command line without the program's
// own path) into items, the way the program always has: switches start with '-' or '/',
// file names with blanks stand in double quotes, an apostrophe ends the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmate {

class clsCommandLine {
 public:
  // Splits `argument_text` at once; the process itself is never read here.
  explicit clsCommandLine(std::string argument_text = std::string());

  const std::string& CommandLine() const { return command_line_; }
  // Stores the text and replaces the items with those of the new text. Error 6 when the
  // text holds more than 32767 items.
  void SetCommandLine(std::string argument_text);

  std::int16_t Count() const { return static_cast<std::int16_t>(items_.size()); }
  // The item at a 1-based position; empty text past Count. Error 9 below 1.
  std::string Item(int index) const;
  // The item starts with '-' or '/'; false for an empty item or a position past Count.
  bool IsSwitch(int index) const;

  // The splitting steps, public so that each can be checked on its own.
  // Trims the text, closes an open double quote at the end and puts a blank before every
  // '-' or '/' outside quotes that follows a non-blank.
  static std::string SpaceSwitches(std::string_view text);
  // Reads one raw item starting at the 1-based `position` and leaves `position` on the
  // first character not read.
  static std::string ReadItem(std::size_t& position, std::string_view text);

 private:
  void ParseCommandLine(std::string_view text);

  std::string command_line_;
  std::vector<std::string> items_;
};

}  // namespace quillmate
