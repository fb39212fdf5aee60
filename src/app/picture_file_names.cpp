/*
 * Builds the names of picture files from field names that may hold any bytes. FileNameSafe
 * replaces unusable characters, DistinctPictureNames keeps different fields from sharing a name,
 * and PictureFilePath puts the parts together. A name that is already safe passes through
 * FileNameSafe unchanged, so cleaning it twice does no harm.
 */
#include "app/picture_file_names.h"

#include <cstdio>
#include <map>

#include "util/platform/regional.h"

namespace quillmate {

std::string FileNameSafe(std::string_view name, PathStyle style) {
  std::string out(name);
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed, count as below
    // 0x20 and turn accented letters into underscores.
    const auto byte = static_cast<unsigned char>(c);
    bool bad = byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
    if (style == PathStyle::kWindows) {
      bad = bad || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
    }
    if (bad) c = '_';
  }
  return out;
}

std::vector<std::string> DistinctPictureNames(const std::vector<std::string>& field_names,
                                              PathStyle style) {
  std::vector<std::string> result;
  result.reserve(field_names.size());
  std::map<std::string, std::string> owner;  // upper-case file name -> field name using it
  for (std::size_t j = 0; j < field_names.size(); ++j) {
    std::string safe = FileNameSafe(field_names[j], style);
    // Names are compared in upper case because some file systems ignore case. Fields "a/b" and
    // "a?b" in the Windows style both become "a_b"; the second, at index 1, is renamed "a_b_2". A
    // repeat of the very same field name keeps the shared name.
    auto [it, fresh] = owner.emplace(UpperCase(safe), field_names[j]);
    if (!fresh && it->second != field_names[j]) {
      safe += '_';
      safe += std::to_string(j + 1);
      owner.emplace(UpperCase(safe), field_names[j]);
    }
    result.push_back(std::move(safe));
  }
  return result;
}

std::string PictureFilePath(std::string_view data_filename, std::string_view field_name,
                            int record_number, PathStyle style) {
  char digits[16];
  // Record 7 gives 00007; the remainder holds the number to five digits, so 123456 gives 23456.
  std::snprintf(digits, sizeof digits, "%05d", record_number % 100000);
  const std::string name = BaseNameOf(data_filename, style) + "-" +
                           FileNameSafe(field_name, style) + "-" + digits + ".bmp";
  const std::string folder = FolderOf(data_filename, style);
  return folder.empty() ? name : JoinPath(folder, name, style);
}

}  // namespace quillmate
