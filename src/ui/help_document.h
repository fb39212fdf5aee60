// Opening the user manual, DUVODuvo.pdf, with the system's opener. The manual lies beside the
// program in a build folder, and in <prefix>/share/doc/duvoduvo/ once installed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "util/platform/user_interface.h"

namespace quillmate {

inline constexpr const char* kManualFileName = "DUVODuvo.pdf";

// Hands a document to the system's opener; false when no program took it.
using DocumentOpener = std::function<bool(const std::string& path)>;

// The opener of the desktop (xdg-open on Linux, the shell on Windows).
bool OpenWithDesktop(const std::string& path);

// Where the manual is looked for, in order: beside the program, then the installed
// documentation folder next to the program's folder (../share/doc/duvoduvo/).
std::vector<std::string> ManualPlaces(const std::string& program_folder);

// Opens the first manual of ManualPlaces(`program_folder`) that exists. When none does, a
// message box lists the places looked at; an opener that finds no program for PDF files
// shows nothing (its desktop says why).
void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open,
                      UserInterface& ui);
// The same for the running program's folder and the desktop's opener.
void ShowHelpDocument(UserInterface& ui);

}  // namespace quillmate
