// File services: what only POSIX systems have (links, pipes, permission bits).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

TEST(ReadWholeFile, UnreadableFileIsAnAccessError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  WritePlain(folder.File("secret"), "x");
  ::chmod(folder.File("secret").c_str(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { ReadWholeFile(folder.File("secret")); }), err::kPathFileAccess);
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
