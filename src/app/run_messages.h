// What the two conversion runs show when they end: the error box and the wait cursor.
#pragma once

#include <string>

#include "app/conversion_runs.h"
#include "util/error.h"

namespace quillmate {

inline constexpr const char* kRunErrorTitle = "Unexpected Import Error!";

// Appends a status line when the run shows progress and has somewhere to show it.
inline void AddStatus(bool ShowProgress, StatusSink* status, const std::string& line) {
  if (ShowProgress && status != nullptr) status->gAddStatus(line);
}

// Restores the normal cursor and lets pending events run.
void EndWaiting();

// The stop box both runs show on failure.
void ShowRunError(const std::string& text);

}  // namespace quillmate
