// What the Win32 pickers' lists show: the folder chain and sub-folders, the matching files,
// the drive of a path.
#include "win32/folder_entries.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "util/platform/files.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {
namespace {

using testing::TempFolder;

// Entries to make in the folder: a folder when the name ends in '\', with its attributes.
struct Entry {
  const char* name;
  DWORD attributes;
};

// Returns void because ASSERT_TRUE needs that; a failed assertion ends only this function, not the
// test that called it. Names must not be empty, since back() is called on them.
void Make(const TempFolder& folder, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    std::string name = entry.name;
    const bool is_folder = name.back() == '\\';
    if (is_folder) name.pop_back();
    const std::string path = folder.File(name);
    if (is_folder) {
      CreateFolder(path);
    } else {
      WriteFileAtomic(path, "x", SystemFileWrite());
    }
    // Attributes come last because the entry has to exist first. The trailing backslash is already
    // gone: "beta\" is made, and marked, as "beta".
    ASSERT_TRUE(::SetFileAttributesW(ToWide(path).c_str(), entry.attributes)) << entry.name;
  }
}

// Hidden and system entries are set back to normal so the folder can be removed.
void Unhide(const TempFolder& folder, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    std::string name = entry.name;
    if (name.back() == '\\') name.pop_back();
    ::SetFileAttributesW(ToWide(folder.File(name)).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(FolderEntries, ChainFromTheRootThenSubFoldersSortedIgnoringCase) {
  TempFolder folder;
  const std::vector<Entry> entries = {
      {"beta\\", FILE_ATTRIBUTE_NORMAL},        {"Alpha\\", FILE_ATTRIBUTE_NORMAL},
      {"gamma\\", FILE_ATTRIBUTE_NORMAL},       {"hidden\\", FILE_ATTRIBUTE_HIDDEN},
      {"system\\", FILE_ATTRIBUTE_SYSTEM},      {"file.pdb", FILE_ATTRIBUTE_NORMAL},
      {"日本 データ\\", FILE_ATTRIBUTE_NORMAL},
  };
  Make(folder, entries);
  // Every expected path below is built from this result rather than from folder.Path(), so plain
  // string comparison works even if the two are spelled differently.
  const std::wstring current = ExistingFolder(ToWide(folder.Path()));
  ASSERT_FALSE(current.empty());
  const std::vector<FolderEntry> listed = FolderEntries(current);

  // The chain: the root first at depth 0, each step one deeper, ending at the folder.
  std::size_t chain = 0;
  while (chain < listed.size() && listed[chain].path != current) ++chain;
  // If the folder itself is not listed, the loop above runs to the end and chain equals the size;
  // stopping here keeps listed[chain] within bounds.
  ASSERT_LT(chain, listed.size());
  // Three characters are a drive root such as C:\, so the temporary folder has to lie on a
  // lettered drive.
  EXPECT_EQ(listed[0].name, current.substr(0, 3));
  EXPECT_EQ(listed[0].path, current.substr(0, 3));
  for (std::size_t i = 0; i <= chain; ++i) EXPECT_EQ(listed[i].depth, static_cast<int>(i));
  EXPECT_EQ(listed[chain].name, current.substr(current.find_last_of(L'\\') + 1));

  // Below it: its visible sub-folders, letter case ignored in the order, one level deeper.
  std::vector<std::wstring> below;
  // Everything after the chain is collected, so a hidden folder, a system folder or file.pdb in
  // the list would make the comparison below fail.
  for (std::size_t i = chain + 1; i < listed.size(); ++i) {
    below.push_back(listed[i].name);
    EXPECT_EQ(listed[i].depth, listed[chain].depth + 1);
    EXPECT_EQ(listed[i].path, current + L"\\" + listed[i].name);
  }
  EXPECT_EQ(below, (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma", L"日本 データ"}));
  Unhide(folder, entries);
}

TEST(FolderEntries, NothingForWhatIsNoFolder) {
  TempFolder folder;
  Make(folder, {{"file.pdb", FILE_ATTRIBUTE_NORMAL}});
  // A file, a name that does not exist and an empty path: each has to give an empty result, not an
  // error.
  const std::string cases[] = {folder.File("file.pdb"), folder.File("missing"), ""};
  for (const std::string& path : cases) {
    EXPECT_TRUE(FolderEntries(ToWide(path)).empty()) << path;
    EXPECT_TRUE(ExistingFolder(ToWide(path)).empty()) << path;
  }
}

TEST(MatchingFiles, PatternsIgnoreCaseAndHiddenFilesAndFolders) {
  TempFolder folder;
  const std::vector<Entry> entries = {
      {"notes.pdb", FILE_ATTRIBUTE_NORMAL},    {"ORDERS.PDB", FILE_ATTRIBUTE_READONLY},
      {"notes.pdbx", FILE_ATTRIBUTE_NORMAL},   {"notes.txt", FILE_ATTRIBUTE_NORMAL},
      {"secret.pdb", FILE_ATTRIBUTE_HIDDEN},   {"boot.pdb", FILE_ATTRIBUTE_SYSTEM},
      {"folder.pdb\\", FILE_ATTRIBUTE_NORMAL}, {"メモ.pdb", FILE_ATTRIBUTE_NORMAL},
  };
  Make(folder, entries);
  struct Case {
    const wchar_t* patterns;
    std::vector<std::wstring> names;
  };
  // ORDERS.PDB sorts after notes.pdb only when case is ignored, as a capital O comes before a
  // small n by character code. It is read-only yet listed, while folder.pdb fits the pattern but
  // is a folder. notes.pdbx must stay out, although Windows' own wildcard search can match it to
  // *.pdb through its short name.
  const Case cases[] = {
      {L"*.pdb", {L"notes.pdb", L"ORDERS.PDB", L"メモ.pdb"}},
      {L"*.PDB;*.txt", {L"notes.pdb", L"notes.txt", L"ORDERS.PDB", L"メモ.pdb"}},
      {L"*.xdf", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchingFiles(ToWide(folder.Path()), c.patterns), c.names) << FromWide(c.patterns);
  }
  // This also clears the read-only attribute of ORDERS.PDB.
  Unhide(folder, entries);
}

TEST(DriveCurrentFolder, ChoosingADriveOpensItsCurrentFolder) {
  TempFolder folder;
  const std::wstring current = ExistingFolder(ToWide(folder.Path()));
  // The current directory belongs to the whole process, so it stays changed for later code until
  // the last line moves it to the drive's root.
  ASSERT_TRUE(::SetCurrentDirectoryW(current.c_str()));
  const std::wstring drive = DriveOf(current);
  EXPECT_EQ(ExistingFolder(DriveCurrentFolder(drive)), current);
  EXPECT_EQ(DriveCurrentFolder(L""), L"");
  ::SetCurrentDirectoryW(drive.c_str());  // so the folder can be removed
}

TEST(DriveOf, TheRootOfTheDriveOrNothing) {
  struct Case {
    const wchar_t* path;
    const wchar_t* drive;
  };
  // A small drive letter comes back as a capital, and a root gives itself. A network path has no
  // drive letter, so its result is empty, as for an empty path.
  const Case cases[] = {
      {L"c:\\Palm\\Data", L"C:\\"},
      {L"Z:\\", L"Z:\\"},
      {L"\\\\server\\share\\folder", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveOf(c.path), c.drive) << FromWide(c.path);
}

}  // namespace
}  // namespace quillmate
