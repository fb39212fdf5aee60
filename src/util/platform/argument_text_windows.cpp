/*
 * Fetches the process's command line, converts it to UTF-8 and leaves the cutting to
 * ArgumentTextAfterProgram.
 */
#include <windows.h>

#include "util/platform/argument_text.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {

std::string ProcessArgumentText() {
  const wchar_t* command_line = ::GetCommandLineW();
  if (command_line == nullptr) return std::string();
  return ArgumentTextAfterProgram(FromWide(command_line));
}

}  // namespace quillmate
