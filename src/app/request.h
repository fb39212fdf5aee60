// The conversion request of the command line road: a mode and one file argument, read
// from the items of the command line. Every switch other than i or e shows the usage box.
#pragma once

#include <string>
#include <vector>

#include "util/platform/user_interface.h"

namespace quillmate {

class clsCommandLine;

enum class RequestMode { kNone, kImport, kExport };

struct Request {
  RequestMode mode = RequestMode::kNone;
  std::string file;  // the last file argument; empty when none was given

  // A conversion can run: a mode and a non-empty file argument.
  bool IsComplete() const { return mode != RequestMode::kNone && !file.empty(); }
};

// Why no conversion can run for an incomplete request: the mode or the file it lacks.
std::string IncompleteRequestText(const Request& request);

// The usage box's title and text (six lines joined by CR).
inline constexpr const char* kUsageTitle = "Command Line Parameters";
std::string UsageText();
// Shows the usage box.
void ShowUsage(UserInterface& ui);

// Each reader shows the usage box through `ui` for a switch it does not know.
// Windows rules: the items of a split argument text; '-' and '/' mark switches.
Request ReadRequest(const clsCommandLine& command_line, UserInterface& ui);
// The argument text split by clsCommandLine, then read as above.
Request ReadRequestFromArgumentText(const std::string& argument_text, UserInterface& ui);
// POSIX rules: the arguments as the shell split them; only '-' marks a switch, since every
// absolute path begins with '/'.
Request ReadRequestFromArgs(const std::vector<std::string>& args, UserInterface& ui);

}  // namespace quillmate
