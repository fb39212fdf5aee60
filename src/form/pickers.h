// How the main window asks for a file or a folder. The window's real pickers are the
// frmFileDlg and frmBrowseFolder dialogs; tests answer through a scripted service.
#pragma once

#include <string>

namespace quillmate {

struct PickResult {
  bool OK = false;
  std::string value;  // the chosen file (Filename) or folder (Path)
};

class PickerService {
 public:
  virtual ~PickerService() = default;
  virtual PickResult PickFile(const std::string& Title, const std::string& Path,
                              const std::string& Pattern) = 0;
  virtual PickResult PickFolder(const std::string& DialogTitle, const std::string& Path) = 0;
};

}  // namespace quillmate
