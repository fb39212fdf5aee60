// Any argument text must split into items and read into a request, or raise a numbered
// error; never crash. A scripted user interface answers the usage box so nothing prints.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/request.h"
#include "support/scripted_front_end.h"
#include "util/error.h"
#include "util/platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate;
  ScriptedFrontEnd ui;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const clsCommandLine line(text);
    // Items are never empty, never start or end with a blank, and a switch only starts one.
    for (int i = 1; i <= line.Count(); ++i) {
      const std::string item = line.Item(i);
      if (line.IsSwitch(i) != (!item.empty() && (item[0] == '-' || item[0] == '/'))) std::abort();
    }
    if (!line.Item(line.Count() + 1).empty()) std::abort();
    const Request request = ReadRequest(line, ui);
    if (request.IsComplete() && request.file.empty()) std::abort();
  } catch (const QmError&) {
  }

  // The POSIX road: the same text split at NUL bytes, as the shell would hand it over.
  std::vector<std::string> args;
  std::string current;
  for (char c : text) {
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  args.push_back(current);
  const Request request = ReadRequestFromArgs(args, ui);
  if (request.mode == RequestMode::kNone && request.IsComplete()) std::abort();
  return 0;
}
