// File services: what only POSIX systems have (links, pipes, permission bits).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

void WritePlain(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QmError& e) {
    return e.Number();
  }
  return 0;
}

TEST(OrdinaryFileExists, OnlyRegularFilesCount) {
  TempFolder folder;
  WritePlain(folder.File("a.pdb"), "x");
  fs::create_directory(folder.File("sub.pdb"));
  fs::create_symlink(folder.File("a.pdb"), folder.File("link.pdb"));
  fs::create_symlink(folder.File("gone.pdb"), folder.File("dangling.pdb"));
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);

  EXPECT_TRUE(OrdinaryFileExists(folder.File("a.pdb")));
  EXPECT_TRUE(OrdinaryFileExists(folder.File("link.pdb")));  // a link to a file is the file
  EXPECT_FALSE(OrdinaryFileExists(folder.File("sub.pdb")));
  EXPECT_FALSE(OrdinaryFileExists(folder.File("dangling.pdb")));
  EXPECT_FALSE(OrdinaryFileExists(folder.File("pipe")));
  EXPECT_FALSE(OrdinaryFileExists(folder.File("missing.pdb")));
  EXPECT_FALSE(OrdinaryFileExists(""));
  EXPECT_TRUE(FolderExists(folder.File("sub.pdb")));
  EXPECT_FALSE(FolderExists(folder.File("a.pdb")));
}

TEST(ReadWholeFile, APipeIsRefusedNotRead) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  // A pipe would block the program.
  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("pipe")); }), err::kPathFileAccess);
}

// Runs `action` in a child process that cannot read every file: a root caller's child
// drops to the user nobody first. The child's exit status (0 to 254) is returned; -1 when
// the child could not drop its privileges or did not end normally.
int InUnprivilegedChild(const std::function<int()>& action) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() == 0 && nobody == nullptr) return -1;
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 0;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      ::_exit(255);
    }
    ::_exit(action());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

TEST(ReadWholeFile, UnreadableFileIsAnAccessError) {
  TempFolder folder;
  // The child, another user when the tests run as root, must reach the folder's files.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  WritePlain(folder.File("open"), "x");
  WritePlain(folder.File("secret"), "x");
  ASSERT_EQ(::chmod(folder.File("open").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.File("secret").c_str(), 0), 0);
  // The readable file proves the child got as far as the folder.
  EXPECT_EQ(InUnprivilegedChild(
                [&] { return ErrorNumberOf([&] { ReadWholeFile(folder.File("open")); }); }),
            0);
  EXPECT_EQ(InUnprivilegedChild(
                [&] { return ErrorNumberOf([&] { ReadWholeFile(folder.File("secret")); }); }),
            err::kPathFileAccess);
}

TEST(WriteFileAtomic, KeepsThePermissionsOfTheReplacedFile) {
  TempFolder folder;
  const std::string target = folder.File("out.txt");
  WritePlain(target, "old");
  ::chmod(target.c_str(), 0640);
  WriteFileAtomic(target, "new", SystemFileWrite());
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(WriteFileAtomic, NewFileGetsUsualPermissionsNotPrivateOnes) {
  TempFolder folder;
  const mode_t old_mask = ::umask(022);
  WriteFileAtomic(folder.File("new.txt"), "x", SystemFileWrite());
  ::umask(old_mask);
  struct stat info;
  ASSERT_EQ(::stat(folder.File("new.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace quillmate
