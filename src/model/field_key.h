// Building field keys without raising, for the hot paths of the field list.
#pragma once

#include <string>
#include <string_view>

#include "util/platform/code_page.h"

namespace quillmate {

// Writes FieldKey(name, code_page) into `key` and returns true; returns false (key
// unspecified) when the name has fewer than four characters.
bool TryFieldKey(std::string_view name, std::string& key, const CodePage& code_page);

}  // namespace quillmate
