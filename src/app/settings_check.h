// Settings that would spoil every value of a conversion: a code page that does not keep
// plain ASCII (UTF-16 turns every value empty), a date or time pattern whose letters are
// not those of its parts ("YYYY-MM-DD" writes the year as YYYY). Such settings are refused
// before any run starts, naming the option or variable that gave them.
#pragma once

#include <optional>
#include <string>

#include "util/settings.h"

namespace quillmate {

// Why `settings` cannot be used, naming `code_page_source` (the option or variable that
// chose the code page) or the variable of a pattern; nullopt when they can.
std::optional<std::string> SettingsRefusal(const Settings& settings,
                                           const std::string& code_page_source);

}  // namespace quillmate
