// Opening the user manual with the desktop's opener, from the Qt window.
#pragma once

#include <string>

#include "form/help_manual.h"
#include "util/platform/user_interface.h"

namespace quillmate {

// The opener of the desktop (xdg-open on Linux, the shell on Windows).
bool OpenWithDesktop(const std::string& path);

// ShowHelpDocument for the running program's folder and the desktop's opener.
void ShowHelpDocument(UserInterface& ui);

}  // namespace quillmate
