// The entry point on Windows: the argument text is the process's own command line, split by
// clsCommandLine, so '/' switches and quoted names work as users type them.
#include <windows.h>

#include "app/start_up.h"
#include "util/platform/argument_text.h"
#ifdef QM_HAVE_GUI
#include "ui/window_road.h"
#endif

int main(int argc, char** argv) {
  // Messages are UTF-8 text; a console then shows non-ASCII file names as they are.
  ::SetConsoleOutputCP(CP_UTF8);
  const std::string argument_text = quillmate::ProcessArgumentText();
#ifdef QM_HAVE_GUI
  return quillmate::MainFromArgumentText(
      argument_text, [argc, argv] { return quillmate::RunWindowRoad(argc, argv); });
#else
  static_cast<void>(argc);
  static_cast<void>(argv);
  return quillmate::MainFromArgumentText(argument_text, nullptr);
#endif
}
