/*
 * Turns one job into a definition, runs the import on it and reports success, partial loss or
 * failure in an ImportJobResult. JobDefinition settles the paths both for the run and for callers
 * asking only for the data file's name, so the two agree. The output folder is made before the
 * import writes, and a requested definition is saved last, from the one the import filled in.
 */
#include "app/import_job.h"

#include <filesystem>
#include <system_error>

#include "app/conversion_runs.h"
#include "app/run_messages.h"
#include "app/start_up.h"
#include "format/qm_xdf.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// Makes the output folder (and its parents) when missing.
void MakeOutputFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is no error; the second test catches a path that exists as
  // something else.
  if (error || !std::filesystem::is_directory(folder)) {
    Raise(75, "The output folder " + folder + " cannot be made: " +
                  (error ? error.message() : std::string("a file has that name")));
  }
}

}  // namespace

std::string DataFileFor(const std::string& database, const std::string& output_folder,
                        DataFormat format) {
  // FolderOf's result is joined by plain concatenation, so it has to bring its own separator; a
  // given folder goes through JoinPath.
  const std::string folder = output_folder.empty() ? FolderOf(database) : output_folder;
  const std::string name = BaseNameOf(database) + DataFileExtension(format);
  return output_folder.empty() ? folder + name : JoinPath(folder, name);
}

namespace {

// The definition of the job's run: the one named, or for a database alone one that puts
// the data file beside it (or into the output folder).
qmXDF JobDefinition(const ImportJob& job, const Settings& settings) {
  qmXDF xdf(settings);
  if (UpperCase(ExtensionOf(job.input)) == ".PDB") {
    xdf.SetPDBFilename(job.input);
    xdf.SetDataFilename(DataFileFor(job.input, job.output_folder, job.format.format));
  } else {
    xdf.Load(job.input);
    if (!job.output_folder.empty()) {
      // Only the folder changes: a definition naming old/trips.txt with folder out gives
      // out/trips.txt, even when the job's format is CSV.
      xdf.SetDataFilename(JoinPath(job.output_folder, FileNameOf(xdf.DataFilename())));
    }
  }
  return xdf;
}

}  // namespace

std::string ImportJobDataFile(const ImportJob& job, const Settings& settings) {
  return JobDefinition(job, settings).DataFilename();
}

ImportJobResult RunImportJob(const ImportJob& job, const Settings& settings) {
  SilentFrontEnd silent;
  return RunImportJob(job, settings, silent);
}

ImportJobResult RunImportJob(const ImportJob& job, const Settings& settings,
                             FrontEnd& given_front_end) {
  ImportJobResult result;
  LossFails strict_front_end(given_front_end);
  FrontEnd& front_end = job.strict ? strict_front_end : given_front_end;
  try {
    const qmXDF xdf = JobDefinition(job, settings);
    // Set before the import, so a job that fails later still names its data file.
    result.data_file = xdf.DataFilename();
    if (!job.output_folder.empty()) MakeOutputFolder(job.output_folder);
    ImportOptions options;
    options.salvage = job.salvage;
    options.format = job.format;
    options.write = job.write;
    result.outcome = ImportDatabase(xdf, settings, options, front_end);
    if (job.save_definition) {
      qmXDF& filled = result.outcome.definition;
      filled.Filename = DefinitionFileFor(filled.DataFilename());
      filled.Save(job.write != nullptr ? *job.write : SystemFileWrite());
      result.definition = filled.Filename;
    }
    result.exit_status = result.outcome.Partial() ? kExitPartial : kExitSuccess;
  } catch (...) {
    // A failed definition save also lands here: the job counts as failed although the data file is
    // already complete.
    const CaughtError error = DescribeCurrentException();
    result.error = "Error: " + error.NumberedText();
    result.exit_status = kExitFailure;
  }
  return result;
}

}  // namespace quillmate
