// One import as the long options ask for it: a database or a definition, an optional
// folder for the output, salvage, and the definition saved beside the data file. Shared by
// the single import of -i and by every file of a batch. Uses no user-interface service.
#pragma once

#include <string>

#include "app/import_database.h"

namespace quillmate {

struct ImportJob {
  std::string input;          // a .pdb file, or a definition (.xdf) naming one
  std::string output_folder;  // empty: where the definition (or beside the database) says
  bool salvage = false;
  // A damaged place or a value not carried across fails the job (--strict).
  bool strict = false;
  bool save_definition = false;
  FormatOptions format;  // the data file's form and the pictures'
  // Puts the bytes of every file the job writes (data file, pictures, definition); null:
  // the system's.
  FileWriteStep* write = nullptr;
};

struct ImportJobResult {
  int exit_status = 1;  // 0 whole, 3 partial (something left out or not carried), 1 failed
  ImportOutcome outcome;
  std::string data_file;   // the data file written (or that would have been)
  std::string definition;  // the definition saved, when asked for
  std::string error;       // "Error: <description> (<number>)" when the job failed
};

// The data file of a database imported without a definition: its name with .txt (.csv,
// .json, .jsonl for those forms), in `output_folder` or else beside it.
std::string DataFileFor(const std::string& database, const std::string& output_folder,
                        DataFormat format = DataFormat::kClassic);

// The data file the job writes: for a definition, the one it names (error when it cannot
// be read).
std::string ImportJobDataFile(const ImportJob& job, const Settings& settings);

// Runs the job with `settings`; never raises. `front_end` is told what the import tells
// (each damaged place salvage finds among it).
ImportJobResult RunImportJob(const ImportJob& job, const Settings& settings, FrontEnd& front_end);
// The same, telling nobody.
ImportJobResult RunImportJob(const ImportJob& job, const Settings& settings);

}  // namespace quillmate
