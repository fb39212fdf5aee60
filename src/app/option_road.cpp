/*
 * Carries out a command line that uses the long options and turns its outcome into an exit status.
 * RunLongOptions has the arguments parsed, then RunOptions picks the road: help and version print
 * at once, and every other mode first needs settings that pass SettingsRefusal. A classic request
 * goes on to RunImportJob for an import or to RunRequest for an export. Faults in the options
 * travel as OptionError to the one handler at the end, which gives kExitIncomplete, while other
 * exceptions go to ReportEscapedError.
 */
#include "app/option_road.h"

#include <unistd.h>

#include <iostream>
#include <new>

#include "app/batch_run.h"
#include "app/database_info.h"
#include "app/import_job.h"
#include "app/long_options.h"
#include "app/run_messages.h"
#include "app/settings_check.h"
#include "app/start_up.h"
#include "util/error.h"
#include "util/settings.h"

namespace quillmate {
namespace {

// -i with long options: one import, told on standard error when it salvages.
int RunImport(const CommandOptions& options, const Settings& settings, FrontEnd& front_end) {
  const ImportJob job{.input = options.request.file,
                      .output_folder = options.output_folder,
                      .salvage = options.salvage,
                      .strict = options.strict,
                      .save_definition = options.save_definition,
                      .format = options.format};
  const ImportJobResult result = RunImportJob(job, settings, front_end);
  // A failed import stops here with its error box, so the salvage summary below is told only for a
  // job that did not fail.
  if (result.exit_status == kExitFailure) {
    ShowRunError(front_end, result.error);  // as the classic import reports it
    return kExitFailure;
  }
  if (!result.outcome.damage.empty()) {
    // The list again at the end, where it is not lost among the lines above.
    const std::size_t left_out = result.outcome.SkippedRecords().size();
    std::cerr << "duvoduvo: salvaged " << result.outcome.records_written << " of "
              << result.outcome.records_in_file << " records into " << result.data_file << "; "
              << left_out << (left_out == 1 ? " record" : " records") << " left out:\n";
    // One line for each damage entry, which need not match the count of records left out above.
    for (const ReadDamage& damage : result.outcome.damage) {
      std::cerr << "duvoduvo:   " << damage.description << "\n";
    }
  }
  return result.exit_status;
}

// The settings of the run, read once: --codepage chooses the code page instead of
// DUVODUVO_CODEPAGE, which is then not consulted.
Settings SettingsOf(const CommandOptions& options) {
  // An empty name means the option was not given, so both the code page and the regional patterns
  // come from the environment.
  if (options.codepage.empty()) return Settings::FromEnvironment();
  try {
    // Only the code page is replaced here: date and time patterns still come from the environment.
    return Settings{CodePage::Named(options.codepage), RegionalSettings::FromEnvironment()};
  } catch (const QmError&) {
    // Rethrown as OptionError so that the user sees the rejected name and gets status 2, not the
    // numbered error and status 1 of ReportEscapedError.
    throw OptionError{"--codepage: unknown code page '" + options.codepage + "'"};
  }
}

int RunOptions(const CommandOptions& options, FrontEnd& front_end) {
  // Help and version are answered before the settings are read, so an unusable code page or date
  // pattern in the environment cannot keep them from printing.
  if (options.mode == OptionMode::kHelp) {
    std::cout << HelpText();
    return kExitSuccess;
  }
  if (options.mode == OptionMode::kVersion) {
    std::cout << ProgramVersionText();
    return kExitSuccess;
  }
  const Settings settings = SettingsOf(options);
  // The second argument is the name the refusal text blames, so it has to follow the same test as
  // SettingsOf: the variable when no option was given, else the option.
  if (const auto refusal = SettingsRefusal(
          settings, options.codepage.empty() ? "DUVODUVO_CODEPAGE" : "--codepage")) {
    throw OptionError{*refusal};
  }
  switch (options.mode) {
    // Both modes have returned above; the cases stand here so that the switch names every
    // OptionMode.
    case OptionMode::kHelp:
    case OptionMode::kVersion:
      break;
    case OptionMode::kInfo: {
      const DatabaseInfo info = InspectDatabase(options.request.file, settings);
      std::cout << (options.json ? InfoJson(info) : InfoText(info));
      return kExitSuccess;
    }
    case OptionMode::kCheck: {
      const DatabaseInfo info = InspectDatabase(options.request.file, settings);
      std::cout << CheckText(info);
      // The report is printed either way; a script learns from the status, 0 or 1, whether the
      // database can be converted.
      return info.convertible ? kExitSuccess : kExitFailure;
    }
    case OptionMode::kBatch: {
      BatchOptions batch;
      batch.inputs = options.files;
      batch.jobs = options.jobs;
      batch.salvage = options.salvage;
      batch.strict = options.strict;
      batch.save_definition = options.save_definition;
      batch.output_folder = options.output_folder;
      batch.format = options.format;
      // Progress is asked for only when standard error is a terminal, so a log file or pipe does
      // not collect it.
      batch.show_progress = ::isatty(STDERR_FILENO) == 1;
      return RunBatch(batch, settings, std::cout, std::cerr);
    }
    case OptionMode::kClassic:
      break;
  }
  // Only the classic mode gets this far, and its request may still lack a mode or a file.
  if (!options.request.IsComplete()) return ReportIncompleteRequest(options.request);
  if (options.request.mode == RequestMode::kImport) {
    return RunImport(options, settings, front_end);
  }
  // An export takes just the format and strictness from the long options.
  return RunRequest(options.request, settings, front_end, options.format, options.strict);
}

}  // namespace

int RunLongOptions(const std::vector<std::string>& args, FrontEnd& front_end) {
  try {
    return RunOptions(ReadCommandOptions(args, front_end), front_end);
  } catch (const OptionError& error) {
    std::cerr << "duvoduvo: " << error.text << " (duvoduvo --help lists the options)\n";
    return kExitIncomplete;
  } catch (...) {
    return ReportEscapedError();
  }
}

}  // namespace quillmate
