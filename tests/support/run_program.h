// Runs shell commands and the built program for the tests that check from outside, standard
// output and error captured apart. The program runs without the caller's DUVODUVO_*
// settings, so that they cannot change the results. The shell is a POSIX one: on Windows
// RunCommand reports -1 and ToolInstalled false, and RunShell and RunProgram are not there
// (scripts/test-windows.sh runs duvoduvo.exe end to end instead).
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quillmate::testing {

struct RunResult {
  int exit_code;  // -1 when the shell did not end normally
  std::string out;
  std::string err;
};

// Single-quotes text for the shell.
std::string ShellQuoted(const std::string& text);
// Runs a shell command; its exit status, -1 when it did not end normally.
int RunCommand(const std::string& command);
// The command is on the PATH.
bool ToolInstalled(const std::string& tool);

#ifndef _WIN32
// Runs the shell `script` in `folder`, where "$QM" names the program.
RunResult RunShell(const TempFolder& folder, const std::string& script);
// Runs the program with `args` in `folder`.
RunResult RunProgram(const TempFolder& folder, const std::vector<std::string>& args);
#endif

}  // namespace quillmate::testing
