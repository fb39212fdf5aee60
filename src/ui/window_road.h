// The window road of start-up: the main window and its event loop.
#pragma once

namespace quillmate {

// Whether a window can be shown: a display, a Wayland display, or a Qt platform named
// explicitly (QT_QPA_PLATFORM). Always true on Windows and macOS.
bool WindowCanBeShown();

// Shows QLMTForm and runs until it closes; returns the process's exit status. Without a
// display it says so on standard error and returns 1.
int RunWindowRoad(int argc, char** argv);

}  // namespace quillmate
