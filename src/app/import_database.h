// The import itself, without the messages of a run: a Palm database to a text data file
// (+ one bitmap file per picture), strict or salvaging. ConvertPdbToText wraps it for the
// window and the command line; the batch runs it on several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/front_end.h"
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
  // The data file's form (classic, CSV, JSON) and the pictures' (BMP, PNG).
  FormatOptions format;
  // Puts the bytes of every file the run writes (data file, pictures); null: the system's.
  FileWriteStep* write = nullptr;
};

struct ImportOutcome {
  // The definition the import followed: the one given, or, when that listed no columns, the
  // same filled in from the database (name, type, creator, a column per field).
  qmXDF definition;
  std::int32_t records_in_file = 0;
  std::int32_t records_written = 0;
  // Every damaged place salvage found and every picture that cannot be decoded, in file
  // order.
  std::vector<ReadDamage> damage;
  // Every value written otherwise than the database holds it (the classic data file cannot
  // carry it), said with its place and what became of it.
  std::vector<std::string> not_carried;

  // Something was left out, empty or not carried across.
  bool Partial() const { return !damage.empty() || !not_carried.empty(); }
  // The records left out, in file order.
  std::vector<std::int32_t> SkippedRecords() const;
};

// Imports the database `definition` names into its data file; a definition without columns
// is filled in from the database (ImportOutcome::definition). Raises on failure; the data
// file is replaced only when complete, so a failure leaves an older one as it was. Tells
// `front_end` its status lines, its progress and, salvaging, each damaged place as it is
// found; shows no box. `settings` give the code page of the database's text and the
// regional forms of dates.
ImportOutcome ImportDatabase(const qmXDF& definition, const Settings& settings,
                             const ImportOptions& options, FrontEnd& front_end);
// The same, telling nobody.
ImportOutcome ImportDatabase(const qmXDF& definition, const Settings& settings,
                             const ImportOptions& options = {});

}  // namespace quillmate
