#include "form/instruction_texts.h"

namespace quillmate {
namespace {

constexpr const char* kParagraphBreak = "\r\n\r\n";

std::string Paragraphs(const std::string& first, const std::string& second,
                       const std::string& third) {
  return first + kParagraphBreak + second + kParagraphBreak + third;
}

}  // namespace

std::string StartInstructions() {
  return Paragraphs(
      "Open an existing Definition file (*.xdf) or select Import (PDB to Text) from the "
      "'Conversion to Perform' section.",
      "Exporting text to PDB requires a Definition file.",
#ifdef _WIN32
      "Command line parameters are available. Use DUVODUVO /? for help.");
#else
      "Command line parameters are available. Use duvoduvo -? for help.");
#endif
}

std::string ImportInstructions() {
  return Paragraphs(
      "Import A Palm Database to Text.",
      "Choose a definition file (*.xdf) and click the 'Convert Now' button.  "
      "Or you can select a Palm Database file (*.pdb) and file type, and click the "
      "'Convert Now' button.  It will convert the Palm Database to a text database with the "
      "same base name.",
      "You will be given a chance to save the new Definition file.");
}

std::string ExportInstructions() {
  return Paragraphs("Export Text to A Palm Database.", "You must have a definition file.",
                    "Choose a definition file (*.xdf) and click the 'Convert Now' button.");
}

}  // namespace quillmate
