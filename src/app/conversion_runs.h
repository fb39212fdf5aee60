// The two conversion runs. Both catch every error, report it in a message box with the
// stop icon and the title "Unexpected Import Error!", and return false; they return true
// when the conversion succeeded. Both tell `front_end` what they have to say (status lines
// only when `ShowProgress`) and write through the system's write step; their cores,
// ImportDatabase (import_database.h) and ExportDatabase (export_database.h), take another.
#pragma once

#include <string>

#include "app/front_end.h"
#include "format/data_format.h"
#include "format/qm_xdf.h"

namespace quillmate {

// Palm database -> text data file (+ pictures). Fills an empty definition from the database.
// `format` chooses the data file's form (classic unless asked) and the pictures' files.
// The definition's settings give the code page of the database's text and the regional
// forms of dates.
bool ConvertPdbToText(qmXDF& xdf, bool ShowProgress, FrontEnd& front_end,
                      const FormatOptions& format = {});
// Text data file (+ pictures) -> Palm database; `format` says which form the data file has.
bool ConvertTextToPdb(qmXDF& xdf, bool ShowProgress, FrontEnd& front_end,
                      const FormatOptions& format = {});

}  // namespace quillmate
