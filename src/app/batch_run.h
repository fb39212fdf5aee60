// Many imports in one call: every file named and every .pdb in each folder named, each as
// its own run, on several threads at once. One line per file in the order named, then a
// summary; the exit status is the worst of the files'.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/import_job.h"

namespace quillmate {

struct BatchOptions {
  std::vector<std::string> inputs;  // files and folders, as named
  int jobs = 0;                     // 0: one per processor
  bool salvage = false;
  bool strict = false;   // a value not carried across fails its file
  FormatOptions format;  // each data file's form and its pictures'
  bool save_definition = false;
  std::string output_folder;
  bool show_progress = false;  // a progress line on `err` (for a terminal)
  // Puts the bytes of every file the batch writes; null: the system's. Shared by the
  // threads, so it must be safe to call from several at once.
  FileWriteStep* write = nullptr;
};

// The files a batch converts: each file named, then each folder's .pdb files (any case of
// the extension) in name order. A name that is neither stays, to fail as a missing file.
std::vector<std::string> BatchFiles(const std::vector<std::string>& inputs);

// Runs the batch with `settings`, shared by its threads; returns 0, 3 (some partial, none
// failed), 1 (some failed) or 2 (no file).
int RunBatch(const BatchOptions& options, const Settings& settings, std::ostream& out,
             std::ostream& err);

}  // namespace quillmate
