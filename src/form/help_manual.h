// Finding the user manual, DUVODuvo.pdf, and handing it to an opener. The manual lies beside
// the program in a build folder and in the Windows zip, and in <prefix>/share/doc/duvoduvo/
// once installed on Linux. Each window supplies the desktop's opener.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "util/platform/user_interface.h"

namespace quillmate {

inline constexpr const char* kManualFileName = "DUVODuvo.pdf";

// Hands a document to the system's opener; false when no program took it.
using DocumentOpener = std::function<bool(const std::string& path)>;

// Where the manual is looked for, in order: beside the program, then the installed
// documentation folder next to the program's folder (../share/doc/duvoduvo/).
std::vector<std::string> ManualPlaces(const std::string& program_folder);

// Opens the first manual of ManualPlaces(`program_folder`) that exists. When none does, a
// message box lists the places looked at; an opener that finds no program for PDF files
// shows nothing (its desktop says why).
void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open,
                      UserInterface& ui);

}  // namespace quillmate
