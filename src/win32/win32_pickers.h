// The Win32 window's pickers: frmFileDlg and frmBrowseFolder as modal dialogs.
#pragma once

#include <windows.h>

#include "form/pickers.h"
#include "util/platform/user_interface.h"

namespace quillmate {

class Win32Pickers : public PickerService {
 public:
  // The dialogs ask `ui` their questions.
  explicit Win32Pickers(UserInterface& ui) : ui_(ui) {}
  // The window that owns the dialogs.
  void SetOwner(HWND owner) { owner_ = owner; }

  PickResult PickFile(const std::string& Title, const std::string& Path,
                      const std::string& Pattern) override;
  PickResult PickFolder(const std::string& DialogTitle, const std::string& Path) override;

 private:
  UserInterface& ui_;
  HWND owner_ = nullptr;
};

}  // namespace quillmate
