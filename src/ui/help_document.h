// Opening the user manual, DUVODuvo.pdf beside the program, with the system's opener.
#pragma once

#include <functional>
#include <string>

namespace quillmate {

inline constexpr const char* kManualFileName = "DUVODuvo.pdf";

// Hands a document to the system's opener; false when no program took it.
using DocumentOpener = std::function<bool(const std::string& path)>;

// The opener of the desktop (xdg-open on Linux, the shell on Windows).
bool OpenWithDesktop(const std::string& path);

// The manual's path in `program_folder`. A missing manual is reported in a message box;
// an opener that finds no program for PDF files shows nothing (its desktop says why).
void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open);
// The same for the running program's folder and the desktop's opener.
void ShowHelpDocument();

}  // namespace quillmate
