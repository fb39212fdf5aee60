// The entry point on Windows: the argument text is the process's own command line, split by
// clsCommandLine, so '/' switches and quoted names work as users type them. A command line
// with long options (--info, --batch ...) is split by the system's own rules and read as on
// other systems. Without arguments it starts the window program, so this program never
// loads the window toolkit.
#include <windows.h>
// CommandLineToArgvW needs windows.h first.
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/long_options.h"
#include "app/start_up.h"
#include "app/window_launch.h"
#include "util/platform/argument_text.h"
#include "util/platform/wide_text_windows.h"

namespace {

// The arguments after the program's path, split as the C runtime splits them.
std::vector<std::string> SystemSplitArguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** items = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (items == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(quillmate::FromWide(items[i]));
  ::LocalFree(items);
  return args;
}

}  // namespace

int main() {
  // Messages are UTF-8 text; a console then shows non-ASCII file names as they are.
  ::SetConsoleOutputCP(CP_UTF8);
  const auto window = [] { return quillmate::LaunchWindowProgram(); };
  const std::vector<std::string> args = SystemSplitArguments();
  if (quillmate::UsesLongOptions(args)) return quillmate::Main(args, window);
  return quillmate::MainFromArgumentText(quillmate::ProcessArgumentText(), window);
}
