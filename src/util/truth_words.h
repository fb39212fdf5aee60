// The words that read as true or false, in one place.
#pragma once

#include <optional>
#include <string_view>

namespace quillmate {

// A Boolean field's text that is true: TRUE, YES, 1 or -1, in any case, with spaces around.
bool IsTrueWord(std::string_view text);
// A Boolean field's text that is false: FALSE, NO, 0, or nothing but spaces. Any text that is
// neither true nor false is also stored as false, but is not one of these words.
bool IsFalseWord(std::string_view text);
// The words a value converts by as a truth value: TRUE and FALSE, in any case, with spaces
// around; nullopt for any other text (which converts as a number).
std::optional<bool> TruthValueWord(std::string_view text);

}  // namespace quillmate
