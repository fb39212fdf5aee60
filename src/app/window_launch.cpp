#include "app/window_launch.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "util/platform/files.h"

#ifdef _WIN32
#include <windows.h>
// windows.h comes first.
#include <process.h>

#include "util/platform/wide_text_windows.h"
#else
#include <unistd.h>
#endif

namespace quillmate {

std::string WindowProgramPath() {
#ifdef _WIN32
  return ProgramFolder() + "\\duvoduvo-window.exe";
#else
  return ProgramFolder() + "/duvoduvo-window";
#endif
}

int LaunchWindowProgram() {
  const std::string path = WindowProgramPath();
  if (!OrdinaryFileExists(path)) {
    std::cerr << "duvoduvo: this installation has no window; convert from the command line:\n"
              << "  duvoduvo -i file.pdb | file.xdf    Palm database to text\n"
              << "  duvoduvo -e file.xdf               text to Palm database\n";
    return 1;
  }
#ifdef _WIN32
  // Started from Explorer, this program got a console of its own: it goes at once, so only
  // the window stays. A console the program shares (a Command Prompt) is left as it is.
  DWORD sharing[2];
  if (::GetConsoleProcessList(sharing, 2) == 1) ::FreeConsole();
  // By its UTF-16 name, so a folder with any characters works.
  const std::wstring wide = ToWide(path);
  const wchar_t* const argv[] = {wide.c_str(), nullptr};
  const intptr_t status = _wspawnv(_P_WAIT, wide.c_str(), argv);
  if (status != -1) return static_cast<int>(status);
#else
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  execv(path.c_str(), argv);
#endif
  std::cerr << "duvoduvo: the window program " << path
            << " could not be started: " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace quillmate
