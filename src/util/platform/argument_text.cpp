/*
 * Cuts the program's path and the blanks after it off a command line, leaving the rest untouched.
 */
#include "util/platform/argument_text.h"

namespace quillmate {

std::string ArgumentTextAfterProgram(std::string_view command_line) {
  std::size_t pos = 0;
  if (!command_line.empty() && command_line[0] == '"') {
    const std::size_t close = command_line.find('"', 1);
    // Without a closing quote the whole line counts as the path, and the result is empty.
    pos = close == std::string_view::npos ? command_line.size() : close + 1;
  } else {
    while (pos < command_line.size() && command_line[pos] != ' ' && command_line[pos] != '\t') {
      ++pos;
    }
  }
  while (pos < command_line.size() && (command_line[pos] == ' ' || command_line[pos] == '\t')) {
    ++pos;
  }
  return std::string(command_line.substr(pos));
}

}  // namespace quillmate
