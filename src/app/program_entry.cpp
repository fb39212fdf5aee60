// The command line program's entry point: hands the arguments to Main. Without arguments
// it starts the window program, so this program itself never loads the window toolkit.
#include <string>
#include <vector>

#include "app/start_up.h"
#include "app/window_launch.h"
#include "util/platform/heap_reuse.h"

int main(int argc, char** argv) {
  quillmate::KeepFreedMemoryForReuse();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return quillmate::Main(args, [] { return quillmate::LaunchWindowProgram(); });
}
