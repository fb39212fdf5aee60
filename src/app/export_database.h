// The export itself, without the messages of a run: a text data file (+ the picture files
// it names) to a Palm database. ConvertTextToPdb wraps it for the window and the command
// line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "format/data_format.h"
#include "format/qm_xdf.h"
#include "util/platform/files.h"

namespace quillmate {

struct ExportOptions {
  // Told each status line of the run ("Graphic not found: ..." among them); may be empty.
  std::function<void(const std::string&)> status;
  // Told the line saying the database's name was cut to what its header keeps; may be
  // empty.
  std::function<void(const std::string&)> name_shortened;
  // Called before each record's data is made, so a long export can keep a window alive;
  // may be empty.
  std::function<void()> each_record;
  // The data file's form (classic, CSV, JSON).
  FormatOptions format;
  // Puts the bytes of the database file; null: the system's.
  FileWriteStep* write = nullptr;
};

struct ExportOutcome {
  // The records read from the data file: every one after a whole run, or up to the one a
  // failure stopped in.
  std::int32_t records_read = 0;
};

// Exports the definition's data file into its database. Raises on failure; the database is
// replaced only when complete, so a failure leaves an older one as it was. `outcome` is
// kept up to date as the run goes, so after a failure it counts the record the failure
// stopped in. Uses no user-interface service. The definition's settings give the code
// page of the database's text and the regional forms of dates.
void ExportDatabase(qmXDF& xdf, const ExportOptions& options, ExportOutcome& outcome);

inline ExportOutcome ExportDatabase(qmXDF& xdf, const ExportOptions& options = {}) {
  ExportOutcome outcome;
  ExportDatabase(xdf, options, outcome);
  return outcome;
}

}  // namespace quillmate
