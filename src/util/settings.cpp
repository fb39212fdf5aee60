#include "util/settings.h"

#include "util/platform/ansi.h"

namespace quillmate {

Settings Settings::FromEnvironment() {
  return Settings{CodePageFromEnvironment(), RegionalSettings::FromEnvironment()};
}

}  // namespace quillmate
