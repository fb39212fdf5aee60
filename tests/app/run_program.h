// Runs the built program in a folder, standard output and error captured apart, for the
// tests that check the command line from outside. The caller's DUVODUVO_* settings are
// left out so that they cannot change the results.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scratch_folder.h"

namespace quillmate::testing {

struct RunResult {
  int exit_code;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs the shell `script` in `folder`, where "$QM" names the program.
inline RunResult RunShell(const ScratchFolder& folder, const std::string& script) {
  const std::string out = folder.File(".stdout"), err = folder.File(".stderr");
  const std::string command =
      "cd " + ShellQuoted(folder.Path()) +
      " && unset $(env | sed -n 's/^\\(DUVODUVO_[A-Za-z0-9_]*\\)=.*/\\1/p') && QM=" +
      ShellQuoted(QM_PROGRAM_PATH) + " && { " + script + "; } >" + ShellQuoted(out) + " 2>" +
      ShellQuoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

inline RunResult RunProgram(const ScratchFolder& folder, const std::vector<std::string>& args) {
  std::string script = "\"$QM\"";
  for (const auto& arg : args) script += " " + ShellQuoted(arg);
  return RunShell(folder, script);
}

}  // namespace quillmate::testing
