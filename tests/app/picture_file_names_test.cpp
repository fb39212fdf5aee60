/*
 * Checks how a field name is made fit for a file name and how a picture's path is built from a
 * data file's path, a field and a record number. FileNameSafe is tried alone first;
 * PictureFilePath then gets field names with NULs and separators, so the same replacements show up
 * in the finished path. Both tables name the path style in each case, so neither depends on the
 * system that runs them.
 */
#include "app/picture_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmate {
namespace {

using namespace std::string_literals;

TEST(FileNameSafe, ReplacesWhatCannotStandInAFileName) {
  struct Case {
    std::string name;
    PathStyle style;
    std::string safe;
  };
  // The s suffix keeps the NULs, where a plain literal would end at the first. One byte gives one
  // underscore: "C:\\x" becomes "C__x" under Windows rules.
  const std::vector<Case> cases = {
      {"Sign", PathStyle::kPosix, "Sign"},
      {"ab\0\0"s, PathStyle::kPosix, "ab__"},
      {"ab\0\0"s, PathStyle::kWindows, "ab__"},
      {"../x", PathStyle::kPosix, ".._x"},
      {"a\\b/", PathStyle::kPosix, "a_b_"},
      {"a\tb\x7F", PathStyle::kPosix, "a_b_"},
      {"<>:\"|?*", PathStyle::kWindows, "_______"},
      {"<>:\"|?*", PathStyle::kPosix, "<>:\"|?*"},
      {"C:\\x", PathStyle::kWindows, "C__x"},
      {"N\xC3\xA9", PathStyle::kWindows, "N\xC3\xA9"},  // letters beyond ASCII stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameSafe(c.name, c.style), c.safe) << c.name;
  }
}

TEST(PictureFilePath, BaseNameFieldAndFiveDigitRecordNumber) {
  struct Case {
    std::string data_file;
    std::string field;
    int record;
    PathStyle style;
    std::string path;
  };
  // The base name ends at its first dot, so "My.Data.txt" gives "My". Record 12 is padded to
  // 00012.
  const std::vector<Case> cases = {
      {"C:\\out\\Notes.txt", "Sign", 12, PathStyle::kWindows, "C:\\out\\Notes-Sign-00012.bmp"},
      {"C:\\out\\My.Data.txt", "Pic1", 1, PathStyle::kWindows, "C:\\out\\My-Pic1-00001.bmp"},
      {"/home/u/out/Notes.csv", "Sign", 32767, PathStyle::kPosix,
       "/home/u/out/Notes-Sign-32767.bmp"},
      // NUL padding must not cut the name short, nor a separator choose a folder.
      {"/out/Notes.txt", "ab\0\0"s, 3, PathStyle::kPosix, "/out/Notes-ab__-00003.bmp"},
      {"/out/Notes.txt", "../x", 3, PathStyle::kPosix, "/out/Notes-.._x-00003.bmp"},
      // Without a folder the pictures stay beside the data file, in the current folder.
      {"Notes.txt", "Sign", 2, PathStyle::kWindows, "Notes-Sign-00002.bmp"},
      {"Notes.txt", "Sign", 2, PathStyle::kPosix, "Notes-Sign-00002.bmp"},
      {"sub/Notes.txt", "Sign", 2, PathStyle::kPosix, "sub/Notes-Sign-00002.bmp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureFilePath(c.data_file, c.field, c.record, c.style), c.path) << c.data_file;
  }
}

}  // namespace
}  // namespace quillmate
