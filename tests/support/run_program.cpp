/*
 * Builds shell commands in layers: RunProgram quotes its arguments into a script, RunShell wraps
 * the script with folder, environment and redirections, and RunCommand reduces the wait status to
 * an exit code.
 */
#include "support/run_program.h"

#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace quillmate::testing {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote closes the string, adds an
      // escaped quote and opens it again: a'b becomes 'a'\''b'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

#ifdef _WIN32
int RunCommand(const std::string&) {
  return -1;
}

bool ToolInstalled(const std::string&) {
  return false;
}
#else
int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool ToolInstalled(const std::string& tool) {
  return RunCommand("command -v " + tool + " >/dev/null 2>&1") == 0;
}

RunResult RunShell(const TempFolder& folder, const std::string& script) {
  const std::string out = folder.File(".stdout"), err = folder.File(".stderr");
  // The braces make the redirections cover the whole script, and the && after cd keeps it from
  // running in the wrong folder.
  const std::string command =
      "cd " + ShellQuoted(folder.Path()) +
      " && unset $(env | sed -n 's/^\\(DUVODUVO_[A-Za-z0-9_]*\\)=.*/\\1/p') && QM=" +
      ShellQuoted(QM_PROGRAM_PATH) + " && { " + script + "; } >" + ShellQuoted(out) + " 2>" +
      ShellQuoted(err) + " </dev/null";
  // Braced initialisers are evaluated left to right, so the command has ended before its output
  // files are read.
  RunResult result{RunCommand(command), ReadBytes(out), ReadBytes(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

RunResult RunProgram(const TempFolder& folder, const std::vector<std::string>& args) {
  std::string script = "\"$QM\"";
  for (const auto& arg : args) script += " " + ShellQuoted(arg);
  return RunShell(folder, script);
}
#endif

}  // namespace quillmate::testing
