/*
 * Asks for a name and creates one folder under a given parent, passing back its path. An empty
 * result covers both a cancelled prompt and a failure already shown to the user.
 */
#include "form/new_folder.h"

#include <filesystem>
#include <system_error>

#include "util/file_names.h"

namespace quillmate {

std::string CreateOneFolder(const std::string& path) {
  std::error_code error;
  // The program's text is UTF-8; a u8string path reads it so on Windows too.
  const std::filesystem::path folder(std::u8string(path.begin(), path.end()));
  // Creates the last folder of the path only; a missing parent is an error.
  const bool created = std::filesystem::create_directory(folder, error);
  // An existing folder yields false without an error, so one is supplied; otherwise it would pass
  // for newly created.
  if (!created && !error) error = std::make_error_code(std::errc::file_exists);
  return error ? error.message() : std::string();
}

std::string AskAndCreateFolder(const std::string& under, UserInterface& ui) {
  const std::string name = ui.Prompt("Create folder under " + under, "Create Folder");
  if (name.empty()) return {};
  const std::string folder = JoinPath(under, name);
  const std::string failure = CreateOneFolder(folder);
  if (!failure.empty()) {
    ui.MessageBox(failure, MsgIcon::kInformation, MsgButtons::kOk, "New Folder Failed");
    return {};
  }
  return folder;
}

}  // namespace quillmate
