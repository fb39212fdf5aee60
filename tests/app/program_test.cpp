// Runs the built program as a user would and checks what it prints and how it ends.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using testing::RunResult;

// The program run in a folder of its own.
RunResult RunProgram(const std::vector<std::string>& args) {
  // The folder object outlives the call, so the program has its folder until it has ended.
  const testing::TempFolder folder;
  return testing::RunProgram(folder, args);
}

// This is the usage box as the console shows it: the box's title, a colon and a blank, then its
// text, with line feeds where the box text has carriage returns.
const char* const kUsageOnConsole =
    "Command Line Parameters: DUVODUVO -i  filename.xdf\t=PDB to Text using XDF file\n"
    "DUVODUVO -i  filename.pdb\t=PDB to Text using NO XDF file\n"
    "DUVODUVO -e filename.xdf\t=Text to PDB using XDF file\n"
    "\n"
    "NOTE: If filename has spaces, use double-quotes around it.\n"
    "DUVODuvo -e \"C:\\Palm\\Backup\\My App Data.xdf\"\n";

TEST(Program, UnknownSwitchPrintsTheUsageToStandardErrorAndExitsTwo) {
  const RunResult result = RunProgram({"-x"});
  EXPECT_EQ(result.exit_code, 2);
  // The unknown switch sets no mode, so the usage is followed by the message that there is nothing
  // to convert.
  EXPECT_EQ(result.err, std::string(kUsageOnConsole) +
                            "duvoduvo: nothing to convert: give -i or -e and a file\n");
  EXPECT_EQ(result.out, "");
}

TEST(Program, ModeWithoutFileExitsTwoSayingWhatIsMissing) {
  // Switch letters are read without regard to case, so -I gives the message of -i, which names the
  // switch in lower case.
  const std::pair<const char*, const char*> cases[] = {
      {"-i", "duvoduvo: -i needs a file: a Palm database (.pdb) or a definition file (.xdf)\n"},
      {"-I", "duvoduvo: -i needs a file: a Palm database (.pdb) or a definition file (.xdf)\n"},
      {"-e", "duvoduvo: -e needs a definition file (.xdf)\n"},
  };
  for (const auto& [arg, message] : cases) {
    const RunResult result = RunProgram({arg});
    EXPECT_EQ(result.exit_code, 2) << arg;
    EXPECT_EQ(result.err, message) << arg;
  }
}

TEST(Program, FileWithoutModeExitsTwo) {
  EXPECT_EQ(RunProgram({"/tmp/some.pdb"}).exit_code, 2);
}

TEST(Program, TwoUnknownSwitchesPrintTheUsageTwice) {
  const RunResult result = RunProgram({"-x", "-?"});
  EXPECT_EQ(result.exit_code, 2);
  // The usage comes once per unknown switch, but the closing message once per run.
  EXPECT_EQ(result.err, std::string(kUsageOnConsole) + kUsageOnConsole +
                            "duvoduvo: nothing to convert: give -i or -e and a file\n");
}

}  // namespace
}  // namespace quillmate
