// Start-up: with no arguments the window road, otherwise the command line road, which
// reads one request, runs at most one conversion and ends with an exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/request.h"
#include "format/data_format.h"
#include "util/settings.h"

namespace quillmate {

// Exit statuses of the command line road.
inline constexpr int kExitSuccess = 0;     // the requested conversion succeeded
inline constexpr int kExitFailure = 1;     // it failed, or a definition could not be read
inline constexpr int kExitIncomplete = 2;  // no conversion ran: no mode or no file argument
inline constexpr int kExitPartial = 3;     // something left out, emptied or not carried

// `args` are the program's arguments as the shell split them (POSIX rules). With none, the
// window road runs (`window_road`, when this build has a window). Messages go to
// `front_end`, the console unless given. The settings are read here, once, from the
// environment (the long options may choose the code page instead), and passed to the run.
int Main(const std::vector<std::string>& args, const std::function<int()>& window_road,
         FrontEnd& front_end);
int Main(const std::vector<std::string>& args, const std::function<int()>& window_road);
// The same from a Windows argument text, split by clsCommandLine.
int MainFromArgumentText(const std::string& argument_text, const std::function<int()>& window_road,
                         FrontEnd& front_end);
int MainFromArgumentText(const std::string& argument_text, const std::function<int()>& window_road);

// Inside a catch block: says on standard error what escaped a run ("duvoduvo: error N:
// description") and returns kExitFailure.
int ReportEscapedError();

// Says on standard error what the incomplete `request` lacks and returns kExitIncomplete.
int ReportIncompleteRequest(const Request& request);

// Runs the conversion of a complete request with `settings`, telling `front_end`, and
// returns its exit status (partial when the run told damage it went on past, a picture it
// could not draw, or a value it could not carry across); `format` is the data file's form
// (the long options'). `strict`: any such loss fails the run instead, before it writes.
int RunRequest(const Request& request, const Settings& settings, FrontEnd& front_end,
               const FormatOptions& format = {}, bool strict = false);

}  // namespace quillmate
