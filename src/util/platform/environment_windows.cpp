#include <cstdlib>

#include "util/platform/environment.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {

// The wide environment, so a value outside the ANSI code page arrives intact.
std::optional<std::string> EnvironmentValue(const char* name) {
  const wchar_t* value = ::_wgetenv(ToWide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return FromWide(value);
}

}  // namespace quillmate
