// The export itself, without the messages of a run: a text data file (+ the picture files
// it names) to a Palm database. ConvertTextToPdb wraps it for the window and the command
// line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "format/data_format.h"
#include "format/qm_xdf.h"
#include "util/platform/files.h"

namespace quillmate {

struct ExportOptions {
  // The data file's form (classic, CSV, JSON).
  FormatOptions format;
  // Puts the bytes of the database file; null: the system's.
  FileWriteStep* write = nullptr;
};

struct ExportOutcome {
  // The records read from the data file: every one after a whole run, or up to the one a
  // failure stopped in.
  std::int32_t records_read = 0;
  // The data file's line of the record a failure was in (0: not known, or no failure).
  std::size_t failed_line = 0;
  // Where that failure stood: "at 'FILE' line L, record R, field 'F', value 'V'" and the
  // limit the value passed (empty: not known).
  std::string failed_place;
  // Every value the database could not keep as the data file has it, said with its place
  // and what became of it, in file order.
  std::vector<std::string> not_carried;

  // Something was not carried across as it stood.
  bool Partial() const { return !not_carried.empty(); }
};

// Exports the definition's data file into its database. Raises on failure; the database is
// replaced only when complete, so a failure leaves an older one as it was. `outcome` is
// kept up to date as the run goes, so after a failure it counts the record the failure
// stopped in. Tells `front_end` its status lines ("Graphic not found: ..." among them), its
// progress, and a database name cut to what the header keeps; shows no box. `settings` give
// the code page of the database's text and the regional forms of dates.
void ExportDatabase(const qmXDF& xdf, const Settings& settings, const ExportOptions& options,
                    ExportOutcome& outcome, FrontEnd& front_end);

// The same, telling nobody.
inline ExportOutcome ExportDatabase(const qmXDF& xdf, const Settings& settings,
                                    const ExportOptions& options = {}) {
  ExportOutcome outcome;
  SilentFrontEnd silent;
  ExportDatabase(xdf, settings, options, outcome, silent);
  return outcome;
}

}  // namespace quillmate
