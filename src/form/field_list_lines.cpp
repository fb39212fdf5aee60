/*
 * Builds the text lines of a field list by walking a definition's fields from 1 to the field
 * count, turning each type code into a name.
 */
#include "form/field_list_lines.h"

#include <array>

namespace quillmate {

std::string FieldTypeName(std::int16_t code) {
  static constexpr std::array<const char*, 7> kNames = {"AlphaNumeric", "Boolean", "Date", "Time",
                                                        "DIcon",        "DINK",    "Alarm"};
  // A negative code fails this test too, so it never indexes the table.
  if (code >= 0 && code < static_cast<std::int16_t>(kNames.size())) return kNames[code];
  return "Unknown (" + std::to_string(code) + ")";
}

std::vector<std::string> FieldListLines(const qmXDF& xdf) {
  std::vector<std::string> lines;
  for (int i = 1; i <= xdf.NumFields(); ++i) {
    // Zero padding: field 7 becomes "0007", whose last three characters are "007".
    const std::string number = "000" + std::to_string(i);
    lines.push_back(number.substr(number.size() - 3) + "\t" + xdf.FieldNames(i) + "\t" +
                    FieldTypeName(xdf.FieldTypes(i)));
  }
  return lines;
}

}  // namespace quillmate
