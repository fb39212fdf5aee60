// The two roads ParseDateTime takes: the common forms are read directly, everything else
// by the token reader below. The token reader alone is declared here so that tests can hold
// the direct road to the token reader's results.
#pragma once

#include <optional>
#include <string_view>

#include "util/platform/regional.h"

namespace quillmate::date_reading {

// ParseDateTime's token reader, on text with no blank or tab at either end.
std::optional<DateTime> ParseDateTimeByTokens(std::string_view text,
                                              const RegionalSettings& regional);

}  // namespace quillmate::date_reading
