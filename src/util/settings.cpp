#include "util/settings.h"

#include <iostream>
#include <string>

#include "util/error.h"
#include "util/platform/environment.h"

namespace quillmate {
namespace {

// The code page DUVODUVO_CODEPAGE names (an unknown one is reported on standard error),
// else the system's own.
CodePage CodePageFromEnvironment() {
  const auto name = EnvironmentValue("DUVODUVO_CODEPAGE");
  if (name) {
    try {
      return CodePage::Named(*name);
    } catch (const QmError&) {
      std::cerr << "DUVODUVO_CODEPAGE: unknown code page '" << *name << "', using "
                << CodePage::System().Name() << "\n";
    }
  }
  return CodePage::System();
}

}  // namespace

Settings Settings::FromEnvironment() {
  return Settings{CodePageFromEnvironment(), RegionalSettings::FromEnvironment()};
}

}  // namespace quillmate
