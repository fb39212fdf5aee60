// The file picker: drive list, folder list and a file list filtered by a pattern. The caller
// sets Title, Path and Pattern, calls Show, and reads OK and Filename.
#pragma once

#include <windows.h>

#include <string>

#include "win32/dialog_support.h"
#include "win32/picker_lists.h"

namespace quillmate {

class frmFileDlg {
 public:
  std::string Title;
  std::string Path;
  std::string Pattern;
  std::string Filename;
  bool OK = false;

  // Modal, owned by `owner`.
  void Show(HWND owner);
  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Load(HWND dialog);
  void ChooseDrive();
  void OpenFolder();
  void ConfirmFile(HWND dialog);

  DriveComboBox Drive1_;
  FolderListBox Dir1_;
  FileListBox File1_;
  BoldFont bold_;
};

}  // namespace quillmate
