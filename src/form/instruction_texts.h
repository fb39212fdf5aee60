// The three instruction texts of the main window's yellow panel.
#pragma once

#include <string>

namespace quillmate {

std::string StartInstructions();
std::string ImportInstructions();
std::string ExportInstructions();

}  // namespace quillmate
