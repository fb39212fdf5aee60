// The process's environment variables as UTF-8 text.
#pragma once

#include <optional>
#include <string>

namespace quillmate {

// The value of the variable `name`; none when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

}  // namespace quillmate
