// The lines of the field list: "001<TAB>NAME<TAB>Type" for each field of a definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/qm_xdf.h"

namespace quillmate {

// The name of a field type code; codes without a name show as "Unknown (<code>)".
std::string FieldTypeName(std::int16_t code);
std::vector<std::string> FieldListLines(const qmXDF& xdf);

}  // namespace quillmate
