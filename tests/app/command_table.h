// Rows of a table of whole runs of the built program: the files a folder starts with, the
// command, the exit status and messages it must give, and the files it may write. Every
// file the row does not name as written must be left byte for byte, and nothing else may
// appear in the folder (no temporary file, no half-written output).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate::testing {

struct CommandRow {
  const char* id;
  // The folder's files by name, with their bytes; a name ending in '/' is made as a folder.
  std::map<std::string, std::string> files;
  std::string command;  // shell text run in the folder; "$QM" is the program
  int exit_code;
  std::string out_part;  // standard output holds it; empty: not looked at
  std::string err_part;  // standard error holds it; empty: standard error must be empty
  // The files the run writes, with the bytes they must hold (empty: any bytes).
  std::map<std::string, std::string> written;
};

// Every file and folder under `folder` by its path inside it (folders end in '/').
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_directory()) {
      contents[name + "/"] = "";
    } else {
      contents[name] = ReadBytes(entry.path().string());
    }
  }
  return contents;
}

inline void ExpectRow(const CommandRow& row) {
  SCOPED_TRACE(row.id);
  TempFolder folder;
  for (const auto& [name, bytes] : row.files) {
    if (name.ends_with("/")) {
      std::filesystem::create_directories(folder.File(name.substr(0, name.size() - 1)));
    } else {
      WriteBytes(folder.File(name), bytes);
    }
  }
  const auto before = Snapshot(folder.Path());
  const RunResult run = RunShell(folder, row.command);
  EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
  if (!row.out_part.empty()) {
    EXPECT_NE(run.out.find(row.out_part), std::string::npos) << run.out;
  }
  if (row.err_part.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(row.err_part), std::string::npos) << run.err;
  }
  const auto after = Snapshot(folder.Path());
  for (const auto& [name, bytes] : before) {
    if (row.written.contains(name)) continue;
    const auto now = after.find(name);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " was changed";
  }
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(before.contains(name) || row.written.contains(name)) << name << " was added";
  }
  for (const auto& [name, bytes] : row.written) {
    const auto now = after.find(name);
    ASSERT_NE(now, after.end()) << name << " was not written";
    if (!bytes.empty()) {
      EXPECT_EQ(now->second, bytes) << name;
    }
  }
}

}  // namespace quillmate::testing
