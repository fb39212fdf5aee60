// What the user's system and environment decide about a conversion: the code page of the
// database files and the regional forms of dates, times and numbers in text. Read once at
// start and passed down as a value.
#pragma once

#include <memory>

#include "util/platform/code_page.h"
#include "util/platform/regional.h"

namespace quillmate {

struct Settings {
  CodePage code_page;
  RegionalSettings regional;

  // The system's settings, overridden by DUVODUVO_CODEPAGE, DUVODUVO_SHORT_DATE and
  // DUVODUVO_LONG_TIME. An unknown code page is reported on standard error and the
  // system's own is used.
  static Settings FromEnvironment();
};

// Settings shared by the lists of one database, which keep them as long as any list does.
using SettingsPtr = std::shared_ptr<const Settings>;

}  // namespace quillmate
