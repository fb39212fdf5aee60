/*
 * Runs one import or one export on behalf of a front end: it shows the wait cursor, calls the
 * database core and reports the result in a message box. Success and failure both end the waiting
 * state, and an exception from the core reaches the caller only as false.
 */
#include "app/conversion_runs.h"

#include <string>
#include <utility>

#include "app/export_database.h"
#include "app/import_database.h"
#include "app/run_messages.h"

namespace quillmate {

bool ConvertPdbToText(qmXDF& xdf, bool ShowProgress, FrontEnd& front_end,
                      const FormatOptions& format) {
  front_end.SetWaitCursor(true);
  front_end.ProcessPendingEvents();
  try {
    ImportOptions options;
    options.format = format;
    WithoutStatusLines quiet(front_end);
    ImportOutcome outcome = ImportDatabase(
        xdf, xdf.XdfSettings(), options, ShowProgress ? front_end : static_cast<FrontEnd&>(quiet));
    // This run fills the caller's definition, which the window then offers to save.
    xdf = std::move(outcome.definition);
    // The file names below come from the definition just moved in, so the message has to follow
    // the assignment. Only the definition was moved out of the outcome; its record count is still
    // valid.
    if (ShowProgress) {
      front_end.MessageBox("Palm Database '" + xdf.PDBFilename() + "' sucessfully converted.\r" +
                               std::to_string(outcome.records_in_file) +
                               " records imported into '" + xdf.DataFilename() + "'.",
                           MsgIcon::kInformation, MsgButtons::kOk, "");
    }
    EndWaiting(front_end);
    return true;
  } catch (...) {
    // The error is described first, while it is still the exception being handled, and waiting
    // ends before the error box opens.
    const CaughtError error = DescribeCurrentException();
    EndWaiting(front_end);
    ShowRunError(front_end, "Error: " + error.NumberedText());
    return false;
  }
}

bool ConvertTextToPdb(qmXDF& xdf, bool ShowProgress, FrontEnd& front_end,
                      const FormatOptions& format) {
  front_end.SetWaitCursor(true);
  front_end.ProcessPendingEvents();
  // Declared outside the try block because the handler reads it: the export fills it by reference,
  // so what it had noted before failing is still there.
  ExportOutcome outcome;
  try {
    ExportOptions options;
    options.format = format;
    WithoutStatusLines quiet(front_end);
    ExportDatabase(xdf, xdf.XdfSettings(), options, outcome,
                   ShowProgress ? front_end : static_cast<FrontEnd&>(quiet));
    if (ShowProgress) {
      front_end.Status("File Export Complete!");
      front_end.MessageBox("File Export Complete!  " + std::to_string(outcome.records_read) +
                               " records exported into '" + xdf.PDBFilename() + "'",
                           MsgIcon::kNone, MsgButtons::kOk, "");
    }
    EndWaiting(front_end);
    return true;
  } catch (...) {
    const CaughtError error = DescribeCurrentException();
    EndWaiting(front_end);
    // The data file's line where the failing record begins, when known; else the records
    // read. The description names the record, the field and the value.
    const std::size_t line = outcome.failed_line != 0
                                 ? outcome.failed_line
                                 : static_cast<std::size_t>(outcome.records_read);
    std::string text = "Error in Line " + std::to_string(line) + "\rErr=" + error.NumberedText();
    // The place is optional and gets a line of its own, '\r' being the line break in these
    // messages.
    if (!outcome.failed_place.empty()) text += "\r" + outcome.failed_place;
    ShowRunError(front_end, text);
    return false;
  }
}

}  // namespace quillmate
