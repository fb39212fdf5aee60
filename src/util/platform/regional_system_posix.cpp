#include "util/platform/regional.h"

namespace quillmate {

// POSIX locales name no Windows date patterns: the US forms, unless the environment says.
RegionalSettings RegionalSettings::FromSystem() {
  return RegionalSettings{};
}

}  // namespace quillmate
