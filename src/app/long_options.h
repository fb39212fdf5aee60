// The long options of the command line (--help, --info, --batch, ...). A command line that
// holds none of them (and no -o) keeps its classic meaning and is read by ReadRequestFromArgs;
// one that does is read here: -i and -e, other one-letter switches and file names mean what
// they always did, and the long options add to them.
#pragma once

#include <string>
#include <vector>

#include "app/request.h"
#include "format/data_format.h"

namespace quillmate {

enum class OptionMode { kClassic, kHelp, kVersion, kInfo, kCheck, kBatch };

struct CommandOptions {
  OptionMode mode = OptionMode::kClassic;
  Request request;                 // -i/-e and the last file name, as on the classic road
  std::vector<std::string> files;  // every file name, in order (the batch converts them all)
  bool json = false;
  bool salvage = false;
  bool strict = false;  // a value not carried across fails the run
  bool save_definition = false;
  std::string output_folder;
  int jobs = 0;          // 0: one per processor
  FormatOptions format;  // --format, --pictures, --no-bom, --iso-dates
  std::string codepage;  // --codepage: the database's code page (empty: as the environment says)
};

// A command line the long options cannot make sense of; the text says why.
struct OptionError {
  std::string text;
};

// The arguments use the long options (or -o), so ReadCommandOptions reads them.
bool UsesLongOptions(const std::vector<std::string>& args);
// Reads the arguments; raises OptionError for an unknown option, a missing value or options
// that do not go together. Other one-letter switches show the usage box, as always.
CommandOptions ReadCommandOptions(const std::vector<std::string>& args, UserInterface& ui);

// The text of --help: the classic lines and every long option.
std::string HelpText();
// The text of --version.
std::string ProgramVersionText();

}  // namespace quillmate
