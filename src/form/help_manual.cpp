/*
 * Builds an ordered list of candidate paths, opens the first that exists, and otherwise shows that
 * same list in a message, so search and message cannot disagree.
 */
#include "form/help_manual.h"

#include "util/file_names.h"
#include "util/platform/files.h"

namespace quillmate {

std::vector<std::string> ManualPlaces(const std::string& program_folder) {
  // The parent is named plainly ("/usr", not "/usr/bin/..") so the message reads well.
  const std::string without_separator = JoinPath(program_folder, "");
  std::string parent = FolderOf(without_separator.substr(0, without_separator.size() - 1));
  // A folder with no parent in its text, such as a bare relative name, falls back to "..".
  if (parent.empty()) parent = JoinPath(program_folder, "..");
  const std::string installed = JoinPath(JoinPath(JoinPath(parent, "share"), "doc"), "duvoduvo");
  return {JoinPath(program_folder, kManualFileName), JoinPath(installed, kManualFileName)};
}

void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open,
                      UserInterface& ui) {
  const std::vector<std::string> places = ManualPlaces(program_folder);
  for (const std::string& manual : places) {
    if (OrdinaryFileExists(manual)) {
      // The opener's result is ignored: once a file exists, the second place is not tried.
      open(manual);
      return;
    }
  }
  std::string text = "The manual " + std::string(kManualFileName) + " was not found. Looked at:";
  for (const std::string& place : places) text += "\n" + place;
  ui.MessageBox(text, MsgIcon::kInformation, MsgButtons::kOk, "");
}

}  // namespace quillmate
