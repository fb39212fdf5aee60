// The page's converter: the command line, run inside the browser's worker on files the
// worker lays in the module's memory-backed folders. It is the same road as the program's,
// so a run in the page gives the same files, messages and exit status. Standard output and
// standard error reach the page line by line; progress and status lines through the front
// end below.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/start_up.h"

namespace {

// The console's front end, telling the page the run's progress (about a hundred times per
// run, or every 256 records when the total is not known ahead, so a large database does
// not flood the page with messages) and status lines.
class PageFrontEnd : public quillmate::ConsoleFrontEnd {
 public:
  void Status(const std::string& line) override {
    EM_ASM({ Module.onStatus(UTF8ToString($0)); }, line.c_str());
  }
  void Progress(std::int64_t done, std::int64_t total) override {
    const std::int64_t step = total == 0 ? 256 : total > 100 ? total / 100 : 1;
    if (done != total && done % step != 0) return;
    EM_ASM({ Module.onProgress($0, $1); }, static_cast<double>(done), static_cast<double>(total));
  }
};

}  // namespace

// Runs the command line whose arguments are the `length` bytes at `arguments`, each ended
// by a zero byte; returns the exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int RunCommandLine(const char* arguments, int length) {
  std::vector<std::string> args;
  std::string current;
  for (int i = 0; i < length; ++i) {
    if (arguments[i] == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(arguments[i]);
    }
  }
  PageFrontEnd front_end;
  const int status = quillmate::Main(args, nullptr, front_end);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
