#include "app/window_launch.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "util/platform/files.h"

#ifdef _WIN32
#include <process.h>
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
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
#ifdef _WIN32
  const intptr_t status = _spawnv(_P_WAIT, path.c_str(), argv);
  if (status != -1) return static_cast<int>(status);
#else
  execv(path.c_str(), argv);
#endif
  std::cerr << "duvoduvo: the window program " << path
            << " could not be started: " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace quillmate
