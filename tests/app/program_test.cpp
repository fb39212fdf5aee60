// Runs the built program as a user would and checks what it prints and how it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace quillmate {
namespace {

struct ProgramResult {
  int exit_status = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ProgramResult RunProgram(const std::vector<std::string>& args) {
  const auto folder = std::filesystem::temp_directory_path();
  const std::string out_path = (folder / ("qm_out_" + std::to_string(::getpid()))).string();
  const std::string err_path = (folder / ("qm_err_" + std::to_string(::getpid()))).string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> argv_text = {QM_PROGRAM_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  ProgramResult result;
  pid_t pid;
  if (posix_spawn(&pid, QM_PROGRAM_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      result.exit_status = WEXITSTATUS(status);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return result;
}

const char* const kUsageOnConsole =
    "Command Line Parameters: DUVODUVO -i  filename.xdf\t=PDB to Text using XDF file\n"
    "DUVODUVO -i  filename.pdb\t=PDB to Text using NO XDF file\n"
    "DUVODUVO -e filename.xdf\t=Text to PDB using XDF file\n"
    "\n"
    "NOTE: If filename has spaces, use double-quotes around it.\n"
    "DUVODuvo -e \"C:\\Palm\\Backup\\My App Data.xdf\"\n";

TEST(Program, UnknownSwitchPrintsTheUsageToStandardErrorAndExitsTwo) {
  const ProgramResult result = RunProgram({"-x"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, kUsageOnConsole);
  EXPECT_EQ(result.out, "");
}

TEST(Program, ModeWithoutFileExitsTwoSilently) {
  for (const char* arg : {"-i", "-e", "-I"}) {
    const ProgramResult result = RunProgram({arg});
    EXPECT_EQ(result.exit_status, 2) << arg;
    EXPECT_EQ(result.err, "") << arg;
  }
}

TEST(Program, FileWithoutModeExitsTwo) {
  EXPECT_EQ(RunProgram({"/tmp/some.pdb"}).exit_status, 2);
}

TEST(Program, TwoUnknownSwitchesPrintTheUsageTwice) {
  const ProgramResult result = RunProgram({"-x", "-?"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, std::string(kUsageOnConsole) + kUsageOnConsole);
}

}  // namespace
}  // namespace quillmate
