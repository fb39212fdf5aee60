// File services: what only Windows has (hidden and system files, UTF-16 names).
#include <gtest/gtest.h>
#include <windows.h>

#include "support/temp_folder.h"
#include "util/platform/files.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {
namespace {

using testing::TempFolder;

TEST(OrdinaryFileExists, HiddenAndSystemFilesCountAsAbsent) {
  TempFolder folder;
  struct Case {
    const char* name;
    DWORD attributes;
    bool counts;
  };
  const Case cases[] = {
      {"plain.pdb", FILE_ATTRIBUTE_NORMAL, true},
      {"readonly.pdb", FILE_ATTRIBUTE_READONLY, true},
      {"archive.pdb", FILE_ATTRIBUTE_ARCHIVE, true},
      {"hidden.pdb", FILE_ATTRIBUTE_HIDDEN, false},
      {"system.pdb", FILE_ATTRIBUTE_SYSTEM, false},
      {"both.pdb", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File(c.name);
    WriteFileAtomic(path, "x", SystemFileWrite());
    ASSERT_TRUE(::SetFileAttributesW(ToWide(path).c_str(), c.attributes)) << c.name;
    EXPECT_EQ(OrdinaryFileExists(path), c.counts) << c.name;
    ::SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL);  // so it can be removed
  }
  EXPECT_FALSE(OrdinaryFileExists(folder.Path()));
  EXPECT_TRUE(FolderExists(folder.Path()));
}

// Names outside any ANSI code page reach the file system whole, in folders and files.
TEST(Files, NamesBeyondTheCodePageWorkThroughout) {
  TempFolder folder;
  const std::string sub = folder.File(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x97\xA5\xE6\x9C\xAC");
  CreateFolder(sub);
  EXPECT_TRUE(FolderExists(sub));
  const std::string file = sub + "\\\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8.pdb";
  WriteFileAtomic(file, "first", SystemFileWrite());
  WriteFileAtomic(file, "second", SystemFileWrite());
  EXPECT_TRUE(OrdinaryFileExists(file));
  EXPECT_EQ(ReadWholeFile(file), "second");
  EXPECT_GT(LastChangeTime(file), 36526.0);  // after 2000-01-01
  // The name on disk is the one given, not a code-page approximation of it.
  EXPECT_NE(::GetFileAttributesW(ToWide(file).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, ForwardSlashesSeparateFoldersAsTheSystemAllows) {
  TempFolder folder;
  CreateFolder(folder.Path() + "/sub");
  WriteFileAtomic(folder.Path() + "/sub/out.txt", "abc", SystemFileWrite());
  EXPECT_EQ(ReadWholeFile(folder.File("sub\\out.txt")), "abc");
}

}  // namespace
}  // namespace quillmate
