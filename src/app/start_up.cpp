/*
 * Chooses the road for a command line and runs a single conversion to an exit status. Main and
 * MainFromArgumentText send an empty command line to the window; otherwise CommandLineRoad reads
 * the request, checks the settings and calls RunRequest, except that Main hands long options to
 * RunLongOptions. RunRequest and the two Report functions also serve that road, so both give the
 * same statuses and messages.
 */
#include "app/start_up.h"

#include <iostream>

#include "app/conversion_runs.h"
#include "app/long_options.h"
#include "app/option_road.h"
#include "app/settings_check.h"
#include "format/qm_xdf.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

int WindowRoad(const std::function<int()>& window_road) {
  // An empty std::function means there is no window to start; calling it would throw, so the user
  // is told the command line forms instead.
  if (window_road) return window_road();
  std::cerr << "duvoduvo: this build has no window; convert from the command line:\n"
            << "  duvoduvo -i file.pdb | file.xdf    Palm database to text\n"
            << "  duvoduvo -e file.xdf               text to Palm database\n";
  return kExitFailure;
}

// Reads the request and runs it; an error that escapes the run is reported here with its
// number and description.
int CommandLineRoad(const std::function<Request()>& read_request, FrontEnd& front_end) {
  // The request is read inside the try block, so an error raised while reading is reported like
  // one from the conversion.
  try {
    const Request request = read_request();
    // Comes before the settings, so an incomplete request is reported as such even when the
    // environment holds unusable settings.
    if (!request.IsComplete()) return ReportIncompleteRequest(request);
    const Settings settings = Settings::FromEnvironment();
    if (const auto refusal = SettingsRefusal(settings, "DUVODUVO_CODEPAGE")) {
      std::cerr << "duvoduvo: " << *refusal << "\n";
      return kExitIncomplete;
    }
    return RunRequest(request, settings, front_end);
  } catch (...) {
    return ReportEscapedError();
  }
}

}  // namespace

int ReportEscapedError() {
  // Works on the exception being handled, so this may be called only from within a catch block.
  const CaughtError error = DescribeCurrentException();
  std::cerr << "duvoduvo: error " << error.number << ": " << error.description << "\n";
  return kExitFailure;
}

int ReportIncompleteRequest(const Request& request) {
  std::cerr << "duvoduvo: " << IncompleteRequestText(request) << "\n";
  return kExitIncomplete;
}

int RunRequest(const Request& request, const Settings& settings, FrontEnd& given_front_end,
               const FormatOptions& format, bool strict) {
  LossFails strict_front_end(given_front_end);
  // The conversion talks to the counter, which wraps either the given front end or, when strict,
  // the one that makes a loss fail the run. Its count decides the exit status at the end.
  LossCount front_end(strict ? strict_front_end : given_front_end);
  qmXDF xdf(settings);
  bool converted = false;
  switch (request.mode) {
    case RequestMode::kImport:
      // The extension is compared in upper case, so ".pdb" and ".Pdb" also count as databases. Any
      // other extension, or none, is taken to be a definition file.
      if (UpperCase(ExtensionOf(request.file)) == ".PDB") {
        // A database alone: the text goes beside it and the columns come from it.
        xdf.SetPDBFilename(request.file);
        // The extension follows the chosen data format, while folder and base name stay those of
        // the database.
        xdf.SetDataFilename(FolderOf(request.file) + BaseNameOf(request.file) +
                            DataFileExtension(format.format));
      } else {
        xdf.Load(request.file);  // an unreadable definition is reported by the caller
      }
      converted = ConvertPdbToText(xdf, false, front_end, format);
      break;
    case RequestMode::kExport:
      xdf.Load(request.file);
      converted = ConvertTextToPdb(xdf, false, front_end, format);
      break;
    case RequestMode::kNone:
      // Both callers test IsComplete first; a request without a mode gets the same status here as
      // it would from them.
      return kExitIncomplete;
  }
  // Failure outranks losses: a run that told of some and then failed returns 1, not 3. A finished
  // run returns 3 if anything was told, else 0.
  if (!converted) return kExitFailure;
  return front_end.told > 0 ? kExitPartial : kExitSuccess;
}

int Main(const std::vector<std::string>& args, const std::function<int()>& window_road,
         FrontEnd& front_end) {
  if (args.empty()) return WindowRoad(window_road);
  // Asked before the classic reader, which would take "--info" for an unknown switch because its
  // second character is "-".
  if (UsesLongOptions(args)) return RunLongOptions(args, front_end);
  return CommandLineRoad([&] { return ReadRequestFromArgs(args, front_end); }, front_end);
}

int Main(const std::vector<std::string>& args, const std::function<int()>& window_road) {
  // The console lives on this stack frame, which is enough because the run ends before Main
  // returns.
  ConsoleFrontEnd console;
  return Main(args, window_road, console);
}

int MainFromArgumentText(const std::string& argument_text, const std::function<int()>& window_road,
                         FrontEnd& front_end) {
  if (argument_text.empty()) return WindowRoad(window_road);
  // The lambda puts off splitting and reading until CommandLineRoad is inside its try block; its
  // references stay valid as it is called before this function returns.
  return CommandLineRoad([&] { return ReadRequestFromArgumentText(argument_text, front_end); },
                         front_end);
}

int MainFromArgumentText(const std::string& argument_text,
                         const std::function<int()>& window_road) {
  ConsoleFrontEnd console;
  return MainFromArgumentText(argument_text, window_road, console);
}

}  // namespace quillmate
