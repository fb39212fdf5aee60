#include "app/picture_file_names.h"

#include <cstdio>

namespace quillmate {

std::string FileNameSafe(std::string_view name, PathStyle style) {
  std::string out(name);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    bool bad = byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
    if (style == PathStyle::kWindows) {
      bad = bad || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
    }
    if (bad) c = '_';
  }
  return out;
}

std::string PictureFilePath(std::string_view data_filename, std::string_view field_name,
                            int record_number, PathStyle style) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", record_number % 100000);
  const std::string name = BaseNameOf(data_filename, style) + "-" +
                           FileNameSafe(field_name, style) + "-" + digits + ".bmp";
  const std::string folder = FolderOf(data_filename, style);
  return folder.empty() ? name : JoinPath(folder, name, style);
}

}  // namespace quillmate
