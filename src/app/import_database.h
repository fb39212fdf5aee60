// The import itself, without the messages of a run: a Palm database to a text data file
// (+ one bitmap file per picture), strict or salvaging. ConvertPdbToText wraps it for the
// window and the command line; the batch runs it on several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/data_format.h"
#include "format/pdb_reader.h"
#include "format/qm_xdf.h"
#include "util/platform/files.h"
#include "util/settings.h"

namespace quillmate {

struct ImportOptions {
  // Leave out the records that cannot be read (and empty the pictures that cannot be
  // decoded) instead of failing the whole import.
  bool salvage = false;
  // Told each damaged place as it is found (salvage), and each picture that cannot be
  // decoded; may be empty.
  std::function<void(const ReadDamage&)> damaged;
  // Told each status line of the run; may be empty.
  std::function<void(const std::string&)> status;
  // The data file's form (classic, CSV, JSON) and the pictures' (BMP, PNG).
  FormatOptions format;
  // Puts the bytes of every file the run writes (data file, pictures); null: the system's.
  FileWriteStep* write = nullptr;
};

struct ImportOutcome {
  std::int32_t records_in_file = 0;
  std::int32_t records_written = 0;
  // Every damaged place salvage found and every picture that cannot be decoded, in file
  // order.
  std::vector<ReadDamage> damage;

  // Something was left out or empty.
  bool Partial() const { return !damage.empty(); }
  // The records left out, in file order.
  std::vector<std::int32_t> SkippedRecords() const;
};

// Imports the database `xdf` names into its data file, filling an empty definition from the
// database. Raises on failure; the data file is replaced only when complete, so a failure
// leaves an older one as it was. Uses no user-interface service.
// `settings` gives the code page of the database's text and the regional forms of dates.
ImportOutcome ImportDatabase(qmXDF& xdf, const ImportOptions& options = {});

}  // namespace quillmate
