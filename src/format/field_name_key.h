// The key under which a field's name is known: "ID:" followed by the upper-case hexadecimal
// codes, in the database's code page, of the name's first four characters. Two names are
// the same field's when their keys are equal; a name of fewer than four characters has no
// key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/platform/code_page.h"
#include "util/settings.h"

namespace quillmate {

// The key of `name`; error 5 when the name has fewer than four characters.
std::string FieldKey(std::string_view name, const CodePage& code_page);
// The same key into `key`, without raising: false (key unspecified) when the name has fewer
// than four characters. For the hot paths that meet many names.
bool TryFieldKey(std::string_view name, std::string& key, const CodePage& code_page);

// The text begins "ID:" in any case: it is a key, not a name, where a name is looked up.
bool IsKeyText(std::string_view text);

// The key by which a definition's column finds its database field, as a field list looks a
// name up: text that reads as a number (by `settings`' regional forms) and text beginning
// "ID:" are keys themselves, upper-cased (no field has such a key, so they find none); any
// other name's key is FieldKey's, and a name of fewer than four characters has none.
std::optional<std::string> ColumnFieldKey(std::string_view name, const Settings& settings);

}  // namespace quillmate
