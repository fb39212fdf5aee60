/*
 * Splits and joins paths purely as text, with the style choosing the one character that counts as
 * a separator. Results are new strings, independent of the views passed in.
 */
#include "util/file_names.h"

namespace quillmate {
namespace {

char Separator(PathStyle style) {
  return style == PathStyle::kWindows ? '\\' : '/';
}

}  // namespace

std::string FileNameOf(std::string_view path, PathStyle style) {
  const auto separator = path.find_last_of(Separator(style));
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

std::string BaseNameOf(std::string_view path, PathStyle style) {
  const std::string name = FileNameOf(path, style);
  // Without a dot, find gives npos and the whole name stays. "a.tar.gz" gives "a", and a name that
  // starts with a dot gives an empty string.
  return name.substr(0, name.find('.'));
}

std::string ExtensionOf(std::string_view path, PathStyle) {
  // Searches the whole path, folders included, as every caller expects.
  const auto dot = path.find_last_of('.');
  if (dot == std::string_view::npos) return std::string();
  return std::string(path.substr(dot));
}

std::string FolderOf(std::string_view path, PathStyle style) {
  const auto separator = path.find_last_of(Separator(style));
  if (separator != std::string_view::npos) return std::string(path.substr(0, separator + 1));
  if (style == PathStyle::kWindows) {
    // A drive path without a backslash still has a folder part: "C:data.txt" gives "C:".
    const auto colon = path.find(':');
    if (colon != std::string_view::npos) return std::string(path.substr(0, colon + 1));
  }
  return std::string();
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
  const char separator = Separator(style);
  // At most one separator goes from each side, so "a/" and "/b" join as "a/b" in POSIX style. An
  // empty folder still gets the separator, giving "/b".
  if (!folder.empty() && folder.back() == separator) folder.remove_suffix(1);
  if (!name.empty() && name.front() == separator) name.remove_prefix(1);
  std::string joined;
  joined.reserve(folder.size() + 1 + name.size());
  joined.append(folder);
  joined.push_back(separator);
  joined.append(name);
  return joined;
}

}  // namespace quillmate
