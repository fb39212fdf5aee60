/*
 * Turns a command line that uses long options into one CommandOptions. A single pass from left to
 * right stores the long options and -o, and sets the other arguments aside for
 * ReadRequestFromArgs. Only after that are the options judged together, by CheckCombination and
 * CheckFormat, so those rules hold whatever order the options came in. A broken rule or a bad
 * value is thrown as OptionError, and the caller then gets no options at all. The help and version
 * texts are made here too.
 */
#include "app/long_options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "version_info.h"

namespace quillmate {
namespace {

constexpr int kMostJobs = 256;

// A bare "--" is too short to count, so it is passed on with the classic arguments.
bool IsLongOption(const std::string& arg) {
  return arg.size() > 2 && arg.starts_with("--");
}

// The option's value: after '=' in the same argument, else the next argument.
std::string TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                      const std::optional<std::string>& inline_value) {
  // An empty inline value is still a value: "--output=" gives "" and leaves the next argument
  // alone. Rejecting the empty text is left to later checks.
  if (inline_value) return *inline_value;
  if (i + 1 >= args.size()) throw OptionError{name + " needs a value"};
  // `i` is the caller's loop index. Moving it on keeps the value from being read again as an
  // argument of its own. The value is taken whatever it looks like, so "--output --json" names a
  // folder "--json".
  return args[++i];
}

int ReadJobs(const std::string& text) {
  int jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // The whole text must be the number. "4x" stops before its end, "+4" and " 4" do not parse, a
  // number too large for int reports an error, and "0" and "-3" parse but fall below 1.
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMostJobs) {
    throw OptionError{"--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) +
                      ", not '" + text + "'"};
  }
  return jobs;
}

// The settings of the data file's form, read into `format` (see ReadCommandOptions).
struct FormatGiven {
  // The flags below tell that an option was given, which the values alone cannot: "--pictures bmp"
  // may leave the format as it was, yet is still refused where pictures make no sense.
  FormatOptions format;
  bool any = false;       // --format or --pictures
  bool csv_only = false;  // --no-bom or --iso-dates
  bool pictures = false;  // --pictures
};

// Returns false, with nothing touched, when `name` is not one of its options, so that the caller
// can try the next ones. For --format and --pictures it may move `i` past a value in the next
// argument.
bool ReadFormatOption(const std::string& name, const std::optional<std::string>& value,
                      const std::vector<std::string>& args, std::size_t& i, FormatGiven& given) {
  if (name == "--format") {
    const std::string text = TakeValue(args, i, name, value);
    const std::optional<DataFormat> format = DataFormatNamed(text);
    if (!format) throw OptionError{"--format takes csv, json, jsonl or text, not '" + text + "'"};
    given.format.format = *format;
    given.any = true;
  } else if (name == "--pictures") {
    const std::string text = TakeValue(args, i, name, value);
    if (text != "png" && text != "bmp") {
      throw OptionError{"--pictures takes png or bmp, not '" + text + "'"};
    }
    given.format.pictures = text == "png" ? PictureFormat::kPng : PictureFormat::kBmp;
    given.any = given.pictures = true;
  } else if (name == "--no-bom" || name == "--iso-dates") {
    // The assignment below serves both switches: --no-bom sets byte_order_mark to false, and
    // --iso-dates sets iso_dates to true. Neither sets `any`, as they choose no form themselves.
    if (value) throw OptionError{name + " takes no value"};
    (name == "--no-bom" ? given.format.byte_order_mark : given.format.iso_dates) =
        name == "--iso-dates";
    given.csv_only = true;
  } else {
    return false;
  }
  return true;
}

// Needs the mode and the request already filled in, so it runs after the whole line is read.
void CheckFormat(const CommandOptions& options, const FormatGiven& given) {
  const bool batch = options.mode == OptionMode::kBatch;
  const bool classic = options.mode == OptionMode::kClassic;
  // --batch imports without an -i, so it counts here by its mode alone.
  const bool importing = (classic && options.request.mode == RequestMode::kImport) || batch;
  const bool exporting = classic && options.request.mode == RequestMode::kExport;
  if ((given.any || given.csv_only) && !importing && !exporting) {
    throw OptionError{"--format, --pictures, --no-bom and --iso-dates go with -i, -e or --batch"};
  }
  if (given.pictures && !importing) throw OptionError{"--pictures goes with -i or --batch"};
  // Looks at the form that stood at the end of the line. "--no-bom --format=csv" therefore passes,
  // while "--format=csv --no-bom --format=json" fails, because the last --format wins.
  if (given.csv_only && !(importing && given.format.format == DataFormat::kCsv)) {
    throw OptionError{"--no-bom and --iso-dates go with -i --format=csv"};
  }
}

// kClassic doubles as "no mode chosen yet". Giving the same mode twice is accepted; with "--info
// --batch" the second one throws and is the one named.
void SetMode(CommandOptions& options, OptionMode mode, const std::string& name) {
  if (options.mode != OptionMode::kClassic && options.mode != mode) {
    throw OptionError{name + " cannot be combined with the other mode given"};
  }
  options.mode = mode;
}

// Checks that the options given go together and that a file was named.
void CheckCombination(const CommandOptions& options, bool output_given, bool jobs_given) {
  // -i and -e are known only from the request that ReadRequestFromArgs made, while the other modes
  // come from the long options. The rules below weigh the two against each other. The first one
  // broken throws, so a line with several mistakes is told of one.
  const bool importing = options.request.mode == RequestMode::kImport;
  const bool exporting = options.request.mode == RequestMode::kExport;
  const bool batch = options.mode == OptionMode::kBatch;
  const bool classic = options.mode == OptionMode::kClassic;
  if ((options.mode == OptionMode::kInfo || options.mode == OptionMode::kCheck) &&
      options.request.mode != RequestMode::kNone) {
    throw OptionError{"--info and --check take no -i or -e"};
  }
  if (batch && exporting) throw OptionError{"--batch imports; it takes no -e"};
  // An -i counts only in classic mode; --batch is an import with or without it.
  const bool imports = (classic && importing) || batch;
  if (!imports && (options.salvage || options.save_definition || output_given)) {
    throw OptionError{"--salvage, --save-definition and --output go with -i or --batch"};
  }
  // Unlike the options checked just above, --strict also goes with a classic export.
  if (options.strict && !imports && !(classic && exporting)) {
    throw OptionError{"--strict goes with -i, -e or --batch"};
  }
  if (options.strict && options.salvage) {
    throw OptionError{
        "--strict and --salvage cannot be combined: one fails on what the other "
        "leaves out"};
  }
  if (options.json && options.mode != OptionMode::kInfo) {
    throw OptionError{"--json goes with --info"};
  }
  if (jobs_given && !batch) throw OptionError{"--jobs goes with --batch"};
  // `output_given` is needed beside the folder's name: an empty name alone could also mean that no
  // folder was asked for, which is allowed.
  if (output_given && options.output_folder.empty()) {
    throw OptionError{"--output needs a folder name"};
  }
  if (options.mode == OptionMode::kInfo || options.mode == OptionMode::kCheck) {
    // The name comes from the request, not from `files`, so these modes depend on what
    // ReadRequestFromArgs took as the file.
    if (options.request.file.empty()) throw OptionError{"--info and --check need a file name"};
  }
  if (batch && options.files.empty()) throw OptionError{"--batch needs files or folders"};
}

}  // namespace

// One such argument is enough for the whole line. -o counts only when it stands alone as an
// argument, and "-oDIR" does not match.
bool UsesLongOptions(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (IsLongOption(arg) || arg == "-o") return true;
  }
  return false;
}

CommandOptions ReadCommandOptions(const std::vector<std::string>& args, UserInterface& ui) {
  CommandOptions options;
  // --help and --version answer whatever else the line holds, as GNU tools do: an unknown
  // option or a wrong value beside them is not looked at.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    // Returns before anything is parsed, so the request keeps its defaults. The search looks at
    // every argument, even one meant as a value: "--output --help" asks for help. With both
    // present, --help wins over --version.
    options.mode = OptionMode::kHelp;
    return options;
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    options.mode = OptionMode::kVersion;
    return options;
  }
  std::vector<std::string> classic;  // items read as the classic road reads them
  // These two remember that the option was given, so CheckCombination can refuse it in the wrong
  // mode whatever its value.
  bool output_given = false;
  bool jobs_given = false;
  FormatGiven format;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o") {
      options.output_folder = TakeValue(args, i, "-o", std::nullopt);
      output_given = true;
      continue;
    }
    if (!IsLongOption(arg)) {
      // Every argument that is not a long option, -o or a taken value goes on in its order, dashes
      // included, while `files` gets just those without a leading dash. From "--batch -i a.pdb
      // dir", `classic` holds -i, a.pdb and dir, and `files` holds a.pdb and dir.
      classic.push_back(arg);
      if (arg.empty() || arg[0] != '-') options.files.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Split at the first '=' only, so a value may hold more of them: "--output=a=b" gives the
    // folder "a=b".
    if (const auto equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    // Called by each plain switch before it takes effect, so "--json=no" is an error instead of
    // turning JSON on.
    const auto no_value = [&] {
      if (value) throw OptionError{name + " takes no value"};
    };
    if (name == "--help" || name == "--version") {
      throw OptionError{name + " takes no value"};  // bare, it was answered above
    } else if (name == "--info") {
      no_value();
      SetMode(options, OptionMode::kInfo, name);
    } else if (name == "--check") {
      no_value();
      SetMode(options, OptionMode::kCheck, name);
    } else if (name == "--batch") {
      no_value();
      SetMode(options, OptionMode::kBatch, name);
    } else if (name == "--json") {
      no_value();
      options.json = true;
    } else if (name == "--salvage") {
      no_value();
      options.salvage = true;
    } else if (name == "--strict") {
      no_value();
      options.strict = true;
    } else if (name == "--save-definition") {
      no_value();
      options.save_definition = true;
    } else if (name == "--output") {
      options.output_folder = TakeValue(args, i, name, value);
      output_given = true;
    } else if (ReadFormatOption(name, value, args, i, format)) {
    } else if (name == "--codepage") {
      options.codepage = TakeValue(args, i, name, value);
      // Only an empty name is refused here; whether the code page is known is not checked in this
      // function.
      if (options.codepage.empty()) throw OptionError{"--codepage needs a code page name"};
    } else if (name == "--jobs") {
      options.jobs = ReadJobs(TakeValue(args, i, name, value));
      jobs_given = true;
    } else {
      throw OptionError{"unknown option " + name};
    }
  }
  // Has to wait for the end of the loop, when `classic` is complete, and has to come before both
  // checks, which read the request's mode and file.
  options.request = ReadRequestFromArgs(classic, ui);
  CheckCombination(options, output_given, jobs_given);
  CheckFormat(options, format);
  options.format = format.format;
  return options;
}

// Fixed text that takes nothing from the parser above. An option, accepted value or rule changed
// there has to be changed here by hand as well.
std::string HelpText() {
  return "Usage: duvoduvo -i FILE.pdb | FILE.xdf [--salvage | --strict] [--output DIR]\n"
         "                [--save-definition] [--format=csv|json|jsonl [--no-bom] [--iso-dates]]\n"
         "                [--pictures=png]\n"
         "       duvoduvo -e FILE.xdf [--strict] [--format=csv|json|jsonl]\n"
         "       duvoduvo --info [--json] FILE.pdb\n"
         "       duvoduvo --check FILE.pdb\n"
         "       duvoduvo --batch [--jobs N] [--salvage | --strict] [--output DIR]\n"
         "                [--save-definition]\n"
         "                FILE.pdb|FILE.xdf|FOLDER...\n"
         "       duvoduvo --help | --version\n"
         "Converts Palm databases of this product to text data files (pictures to .bmp) and\n"
         "back. Without arguments it opens the window.\n"
         "\n"
         "  -i FILE              Palm database to text: FILE.pdb alone (the text goes beside it\n"
         "                       as FILE.txt) or a definition FILE.xdf\n"
         "  -e FILE.xdf          text to Palm database, as the definition says\n"
         "  -o, --output DIR     write the data file and its pictures into DIR (made when\n"
         "                       missing) instead of where they would go\n"
         "      --salvage        import every record that reads whole and leave out the\n"
         "                       damaged ones (a picture that cannot be decoded leaves its field\n"
         "                       empty); each is listed on standard error; exit status 3\n"
         "      --strict         a value that cannot be carried across as it stands (a date\n"
         "                       that does not read, a word that is no truth value, a missing\n"
         "                       picture ...) fails the run and nothing is written, instead of\n"
         "                       being named on standard error with exit status 3\n"
         "      --save-definition  also write the definition (.xdf) beside the data file, to\n"
         "                       convert it back with -e\n"
         "      --info FILE      show what is inside a database and whether it can be\n"
         "                       converted, without converting it\n"
         "      --json           with --info: the same as one JSON object\n"
         "      --check FILE     read the whole database as an import would, write nothing, and\n"
         "                       list every damaged record and field\n"
         "      --batch          import every file named and every .pdb in each folder named,\n"
         "                       each as its own run; one line per file and a summary\n"
         "      --jobs N         with --batch: run N imports at once (default: one per\n"
         "                       processor)\n"
         "      --format FORM    the data file's form: text (the classic quoted values in the\n"
         "                       code page, the default), csv (RFC 4180 with a header row of\n"
         "                       field names, UTF-8 with a byte-order mark), json (one array of\n"
         "                       records with typed values) or jsonl (one record per line);\n"
         "                       with -e, the form the data file has\n"
         "      --no-bom         with --format=csv: no byte-order mark\n"
         "      --iso-dates      with --format=csv: dates and times in ISO 8601 (2024-03-14,\n"
         "                       09:30:00, 2024-03-13T18:00:00); JSON always has them so\n"
         "      --pictures png   pictures as .png files instead of .bmp\n"
         "      --codepage NAME  the code page of the database's text (as DUVODUVO_CODEPAGE);\n"
         "                       CSV and JSON files are always UTF-8\n"
         "      --help           show this text\n"
         "      --version        show the program's version\n"
         "\n"
         "Exit status: 0 success; 1 failure (for --check: damage found; for --batch: a file\n"
         "failed); 2 nothing ran (no mode, no file name, or options that do not go together);\n"
         "3 partial (--salvage left records out or pictures empty, a picture could not be\n"
         "decoded and its field was left empty, or a value could not be carried across as\n"
         "it stands and was named on standard error).\n";
}

// With version numbers 1, 2 and 3 the line reads "1.2.3", then a space and the version's comment,
// and it ends in a newline.
std::string ProgramVersionText() {
  return "duvoduvo (Quillmate File Conversion Utility) " + std::to_string(version::kMajor) + "." +
         std::to_string(version::kMinor) + "." + std::to_string(version::kRevision) + " " +
         version::kComment + "\n";
}

}  // namespace quillmate
