// What the two conversion runs show when they end: the error box and the wait cursor.
#pragma once

#include <string>

#include "app/front_end.h"
#include "util/error.h"

namespace quillmate {

inline constexpr const char* kRunErrorTitle = "Unexpected Import Error!";

// Restores the normal cursor and lets pending events run.
void EndWaiting(UserInterface& ui);

// The stop box both runs show on failure.
void ShowRunError(UserInterface& ui, const std::string& text);

}  // namespace quillmate
