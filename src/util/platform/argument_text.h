// The argument text of a Windows process: its command line without the program's own path,
// which clsCommandLine then splits.
#pragma once

#include <string>
#include <string_view>

namespace quillmate {

// `command_line` without its first item, the program's path, and the blanks after it. The
// path ends at the next double quote when it begins with one, else at the first blank or
// tab, as Windows itself reads it.
std::string ArgumentTextAfterProgram(std::string_view command_line);

#ifdef _WIN32
// The running process's argument text (GetCommandLineW), as UTF-8.
std::string ProcessArgumentText();
#endif

}  // namespace quillmate
