// The user-interface service of the Win32 window: message boxes, the prompt, the wait
// cursor and pending events.
#pragma once

#include <windows.h>

#include "util/platform/user_interface.h"

namespace quillmate {

class Win32UserInterface : public UserInterface {
 public:
  // The main window, whose dialog keys pending events go through; boxes are owned by the
  // window in front.
  void SetMainWindow(HWND window) { main_ = window; }
  bool Waiting() const { return waiting_ > 0; }

  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string Prompt(const std::string& prompt, const std::string& title) override;
  void SetWaitCursor(bool waiting) override;
  void ProcessPendingEvents() override;

 private:
  HWND Owner() const;

  HWND main_ = nullptr;
  int waiting_ = 0;
};

}  // namespace quillmate
