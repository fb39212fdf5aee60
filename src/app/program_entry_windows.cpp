// The entry point on Windows: the argument text is the process's own command line, split by
// clsCommandLine, so '/' switches and quoted names work as users type them. Without
// arguments it starts the window program, so this program never loads the window toolkit.
#include <windows.h>

#include "app/start_up.h"
#include "app/window_launch.h"
#include "util/platform/argument_text.h"

int main() {
  // Messages are UTF-8 text; a console then shows non-ASCII file names as they are.
  ::SetConsoleOutputCP(CP_UTF8);
  return quillmate::MainFromArgumentText(quillmate::ProcessArgumentText(),
                                         [] { return quillmate::LaunchWindowProgram(); });
}
