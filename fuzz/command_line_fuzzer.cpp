// Any argument text must split into items and read into a request, or raise a numbered
// error; never crash. Split at NUL bytes it is also read as the POSIX arguments, by the long
// options when it holds any. A scripted user interface answers the usage box so nothing
// prints.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/long_options.h"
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

  // The long options: read into options that go together, or refused with a reason.
  if (!UsesLongOptions(args)) return 0;
  try {
    const CommandOptions options = ReadCommandOptions(args, ui);
    const bool looks = options.mode == OptionMode::kInfo || options.mode == OptionMode::kCheck;
    if (looks && (options.request.file.empty() || options.request.mode != RequestMode::kNone)) {
      std::abort();
    }
    if (options.mode == OptionMode::kBatch &&
        (options.files.empty() || options.request.mode == RequestMode::kExport)) {
      std::abort();
    }
    if (options.json && options.mode != OptionMode::kInfo && options.mode != OptionMode::kHelp &&
        options.mode != OptionMode::kVersion) {
      std::abort();
    }
    if (options.jobs < 0 || options.jobs > 256) std::abort();
  } catch (const OptionError& error) {
    if (error.text.empty()) std::abort();
  } catch (const QmError&) {
  }
  return 0;
}
