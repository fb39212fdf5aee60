/*
 * Copies getenv's result into a string, since later environment changes may overwrite it.
 */
#include <cstdlib>

#include "util/platform/environment.h"

namespace quillmate {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace quillmate
