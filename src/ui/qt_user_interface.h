// The window road's user-interface service: Qt message boxes, a text prompt, the override
// cursor and pending events.
#pragma once

#include <QString>
#include <string>

#include "util/platform/user_interface.h"

namespace quillmate {

class QtUserInterface : public UserInterface {
 public:
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string Prompt(const std::string& prompt, const std::string& title) override;
  void SetWaitCursor(bool waiting) override;
  void ProcessPendingEvents() override;

 private:
  int wait_depth_ = 0;
};

// Message text as Qt shows it: CR LF, and a lone CR, become line breaks.
QString MessageBoxText(const std::string& text);
// The caption of a message box: the application title when none is given.
QString MessageBoxTitle(const std::string& title);

}  // namespace quillmate
