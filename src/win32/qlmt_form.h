// The main window on Windows: QLMTForm's controls from the dialog template, shown from the
// controller's state. Every event goes to the controller; this class only shows.
#pragma once

#include <windows.h>
// windows.h comes first.
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "form/main_form_controller.h"
#include "util/settings.h"
#include "win32/dialog_support.h"
#include "win32/win32_pickers.h"
#include "win32/win32_user_interface.h"

namespace quillmate {

class QLMTForm {
 public:
  // Message boxes, the prompt and the wait cursor go to `ui`, which must outlive the form.
  QLMTForm(const Settings& settings, Win32UserInterface& ui);
  ~QLMTForm();
  QLMTForm(const QLMTForm&) = delete;
  QLMTForm& operator=(const QLMTForm&) = delete;

  // Creates and shows the window; false when it cannot be made.
  bool Create(int show);
  HWND Window() const { return window_; }
  // A file given on the command line (a .pdb or .xdf dropped on the program's icon): taken
  // as a file dropped on the window.
  void OpenFile(const std::string& path);

  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  void Load(HWND dialog);
  void Command(int id);
  void Render();
  void ShowStatus();
  void ShowHelp();
  void ConvertNow();
  void Close();
  void Drop(HDROP drop);
  INT_PTR PaleYellow(HDC context, HWND control);

  Win32UserInterface& ui_;
  Win32Pickers pickers_;
  QLMTController controller_;
  HWND window_ = nullptr;
  HBRUSH yellow_ = nullptr;
  HICON large_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  HIMAGELIST convert_picture_ = nullptr;
  HIMAGELIST exit_picture_ = nullptr;
  BoldFont bold_;
  bool close_pending_ = false;
};

}  // namespace quillmate
