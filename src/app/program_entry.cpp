// The executable's entry point: hands the arguments to Main.
#include <string>
#include <vector>

#include "app/start_up.h"
#include "util/platform/huge_pages.h"
#ifdef QM_HAVE_GUI
#include "ui/window_road.h"
#endif

int main(int argc, char** argv) {
  quillmate::RestartWithHugePages(argv);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#ifdef QM_HAVE_GUI
  return quillmate::Main(args, [argc, argv] { return quillmate::RunWindowRoad(argc, argv); });
#else
  return quillmate::Main(args, nullptr);
#endif
}
