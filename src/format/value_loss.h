// What a field of a new database would make of a value of the data file, when it cannot
// keep the value as written: a date that does not read, a word that is no truth value, a
// character the code page lacks. The export goes on past such a value and says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "util/settings.h"
#include "util/variant.h"

namespace quillmate::pdb {

// What becomes of `text` in a field of type `code` (any type but DINK), said for a message
// ("reads as no date ...; the field is left empty"); nullopt when the field keeps it whole.
// `text_date` is what TextHoldsValue read from it.
std::optional<std::string> ValueLoss(std::int32_t code, std::string_view text,
                                     const std::optional<DateTime>& text_date,
                                     const Settings& settings);

// A value as a message quotes it: between single quotes, cut after 40 characters, a zero
// character, a line feed and a carriage return shown as \0, \n and \r.
std::string QuotedValue(std::string_view text);

}  // namespace quillmate::pdb
