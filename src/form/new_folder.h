// "New Folder..." of the folder picker, for both windows.
#pragma once

#include <string>

#include "util/platform/user_interface.h"

namespace quillmate {

// Creates one folder level; the platform's description of the failure, or empty text.
std::string CreateOneFolder(const std::string& path);

// Asks `ui` for the name of a folder to create under `under` and creates it; a failure is
// shown in a message box. The new folder, or empty text when none was made.
std::string AskAndCreateFolder(const std::string& under, UserInterface& ui);

}  // namespace quillmate
