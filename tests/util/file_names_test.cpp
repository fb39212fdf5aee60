/*
 * Checks how a path is split into file name, base name, extension and folder, and how a folder and
 * a name are joined. Tables of cases go through two helpers that take the path style as an
 * argument, so the rules of both styles are tested on every platform. Only the last test leaves
 * the style out and expects different answers on Windows and elsewhere. The paths are plain text,
 * and no test creates a file.
 */
#include "util/file_names.h"

#include <gtest/gtest.h>

namespace quillmate {
namespace {

// The expected extension keeps its dot and the folder keeps its closing separator.
struct PathCase {
  const char* path;
  const char* file_name;
  const char* base_name;
  const char* extension;
  const char* folder;
};

// All four parts are checked with EXPECT, so one wrong part does not hide the others, and the
// trace names the path at fault.
void CheckPaths(const std::vector<PathCase>& cases, PathStyle style) {
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNameOf(c.path, style), c.file_name);
    EXPECT_EQ(BaseNameOf(c.path, style), c.base_name);
    EXPECT_EQ(ExtensionOf(c.path, style), c.extension);
    EXPECT_EQ(FolderOf(c.path, style), c.folder);
  }
}

struct JoinCase {
  const char* folder;
  const char* name;
  const char* joined;
};

void CheckJoins(const std::vector<JoinCase>& cases, PathStyle style) {
  for (const JoinCase& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, c.name, style), c.joined) << c.folder << " + " << c.name;
  }
}

TEST(FileNamesWindows, TakesPathsApart) {
  // The base name ends at the first dot of the file name, but the extension starts at the last dot
  // of the whole path. So My.Data.pdb gives "My" and ".pdb", which do not add up to the name, and
  // a dot in a folder counts when the file has none: C:\x.y\data has the extension ".y\data". A
  // drive without a backslash is the folder and also stays in the file name.
  CheckPaths(
      {
          // path            file name    base       extension     folder
          {"C:\\x\\a.txt", "a.txt", "a", ".txt", "C:\\x\\"},
          {"C:\\x\\", "", "", "", "C:\\x\\"},
          {"report", "report", "report", "", ""},
          {"C:\\x.y\\data", "data", "data", ".y\\data", "C:\\x.y\\"},
          {"C:\\x\\data", "data", "data", "", "C:\\x\\"},
          {"C:\\x\\My.Data.pdb", "My.Data.pdb", "My", ".pdb", "C:\\x\\"},
          {"a.b.pdb", "a.b.pdb", "a", ".pdb", ""},
          {".hidden", ".hidden", "", ".hidden", ""},
          {"C:", "C:", "C:", "", "C:"},
          {"C:a.txt", "C:a.txt", "C:a", ".txt", "C:"},
          {"data.txt", "data.txt", "data", ".txt", ""},
          {"C:/dir/f.PDB", "C:/dir/f.PDB", "C:/dir/f", ".PDB", "C:"},  // '/' is no separator
          {"\\\\server\\share\\f.pdb", "f.pdb", "f", ".pdb", "\\\\server\\share\\"},
          {"", "", "", "", ""},
      },
      PathStyle::kWindows);
}

TEST(FileNamesWindows, JoinsWithExactlyOneBackslash) {
  // At most one backslash is taken from each side before one is put between, so two on each side
  // leave three. An empty folder or name still gets the separator.
  CheckJoins(
      {
          {"C:\\x\\", "\\a.bmp", "C:\\x\\a.bmp"},
          {"C:\\x", "a.bmp", "C:\\x\\a.bmp"},
          {"", "a.bmp", "\\a.bmp"},
          {"C:\\x\\\\", "\\\\a.bmp", "C:\\x\\\\\\a.bmp"},  // only one removed on each side
          {"C:\\x", "", "C:\\x\\"},
          {"C:/x/", "a.bmp", "C:/x/\\a.bmp"},
      },
      PathStyle::kWindows);
}

TEST(FileNamesWindows, FolderBaseAndNewExtensionMakeASibling) {
  const std::string p = "C:\\My Files\\Orders.pdb";
  // This works because the folder ends in its separator and the base name has no dot.
  EXPECT_EQ(FolderOf(p, PathStyle::kWindows) + BaseNameOf(p, PathStyle::kWindows) + ".txt",
            "C:\\My Files\\Orders.txt");
}

TEST(FileNamesPosix, TakesPathsApart) {
  // The same dot rules hold here, but only a slash parts folders, so "C:" has an empty folder.
  CheckPaths(
      {
          {"/x/a.txt", "a.txt", "a", ".txt", "/x/"},
          {"/x/", "", "", "", "/x/"},
          {"report", "report", "report", "", ""},
          {"/x.y/data", "data", "data", ".y/data", "/x.y/"},
          {"/x/data", "data", "data", "", "/x/"},
          {"/x/My.Data.pdb", "My.Data.pdb", "My", ".pdb", "/x/"},
          {"a.b.pdb", "a.b.pdb", "a", ".pdb", ""},
          {".hidden", ".hidden", "", ".hidden", ""},
          {"C:", "C:", "C:", "", ""},  // no drive rule
          {"C:a.txt", "C:a.txt", "C:a", ".txt", ""},
          {"/", "", "", "", "/"},
          {"dir\\f.pdb", "dir\\f.pdb", "dir\\f", ".pdb", ""},  // a backslash is a character
          {"", "", "", "", ""},
      },
      PathStyle::kPosix);
}

TEST(FileNamesPosix, JoinsWithExactlyOneSlash) {
  // The root loses its slash and gets it back, so "/" and "a.bmp" give "/a.bmp", not two slashes.
  CheckJoins(
      {
          {"/x/", "/a.bmp", "/x/a.bmp"},
          {"/x", "a.bmp", "/x/a.bmp"},
          {"", "a.bmp", "/a.bmp"},
          {"/x//", "//a.bmp", "/x///a.bmp"},
          {"/", "a.bmp", "/a.bmp"},
          {"x\\", "a.bmp", "x\\/a.bmp"},
      },
      PathStyle::kPosix);
}

// Without a style given, each platform takes paths apart by its own separators.
TEST(FileNames, NativeStyleIsTheDefault) {
#ifdef _WIN32
  EXPECT_EQ(kNativePathStyle, PathStyle::kWindows);
  // The mixed path is cut at the backslash here and at the slash on other systems, so a wrong
  // default shows at once.
  EXPECT_EQ(FileNameOf("a/b\\c.pdb"), "c.pdb");
  EXPECT_EQ(BaseNameOf("x.y\\a.b.pdb"), "a");
  EXPECT_EQ(ExtensionOf("a/b\\c.pdb"), ".pdb");
  EXPECT_EQ(FolderOf("C:a.txt"), "C:");
  EXPECT_EQ(FolderOf("a/b\\c.pdb"), "a/b\\");
  EXPECT_EQ(JoinPath("a", "b"), "a\\b");
#else
  EXPECT_EQ(kNativePathStyle, PathStyle::kPosix);
  EXPECT_EQ(FileNameOf("a/b\\c.pdb"), "b\\c.pdb");
  EXPECT_EQ(BaseNameOf("x.y/a.b.pdb"), "a");
  EXPECT_EQ(ExtensionOf("a/b\\c.pdb"), ".pdb");
  EXPECT_EQ(FolderOf("C:a.txt"), "");
  EXPECT_EQ(FolderOf("a/b\\c.pdb"), "a/");
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
#endif
}

}  // namespace
}  // namespace quillmate
