// Starting the window from the command line program. The window lives in its own
// executable so that converting from the command line never loads the window toolkit.
#pragma once

#include <string>

namespace quillmate {

// The window program's file name, beside the command line program.
std::string WindowProgramPath();

// Replaces this process with the window program (on Windows: runs it and waits) and
// returns an exit status only when it cannot be started; then it says why on standard
// error. Returns 1 at once when this installation has no window program.
int LaunchWindowProgram();

}  // namespace quillmate
