// A data file as a run sees it: records of value texts in the definition's column order,
// read or written one at a time, whatever the file's form. A run chooses the form once, by
// opening its reader or writer here; each form has its own pair of files:
//   classic_text_records   every value quoted, \q \n \r escapes, the ANSI code page
//   csv_records            RFC 4180 with a header row, UTF-8
//   json_records           one JSON array of objects, UTF-8
//   json_lines_records     one JSON object per line, UTF-8
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_format.h"
#include "util/settings.h"

namespace quillmate {

class FileWriteStep;

// The definition's columns: the field names as the definition holds them (padded with zero
// bytes to four) and the type codes.
struct DataColumns {
  std::vector<std::string> names;
  std::vector<std::int32_t> codes;
  // The names as the definition file spells them, which may be longer than four (empty:
  // as `names`); a header or record may use either form.
  std::vector<std::string> spellings = {};

  // Whether `shown` names column `j`: its name without padding, or its spelling.
  bool Names(std::size_t j, std::string_view shown) const;
};

// Gives a data file's records one after another. Values are the classic text of each
// column (dates in the regional forms, a picture's file path as written), escapes undone.
class DataRecordReader {
 public:
  virtual ~DataRecordReader() = default;
  // The next record's values, one per column; false when no record is left. The views stay
  // valid until the next call. Raises, naming the line, when the file does not fit the
  // definition.
  virtual bool Next(std::vector<std::string_view>& values) = 0;
  // The data file's line on which the record last given begins (1-based).
  virtual std::size_t Line() const = 0;
};

// Writes a data file record by record into a temporary file that takes the old one's place
// only on Commit; until then, and for good when destroyed uncommitted, the old file stays.
class DataRecordWriter {
 public:
  virtual ~DataRecordWriter() = default;
  // One record: the classic text of each column's value (a picture's file path), empty
  // where the record has none.
  virtual void Write(std::span<const std::string> values) = 0;
  // Writes the rest and puts the file in place (error 75; the old file then stays).
  virtual void Commit() = 0;
};

// Reads the records of `bytes`, the whole data file at `path` (named in messages) in the
// form `format` says; the bytes must outlive the reader. The classic form is in the code
// page of `settings`, the others in UTF-8. Raises error 5, naming the file and the reason,
// when the file's header or form does not fit `columns`.
std::unique_ptr<DataRecordReader> OpenDataRecordReader(const FormatOptions& format,
                                                       std::string_view bytes,
                                                       const std::string& path,
                                                       const DataColumns& columns,
                                                       const Settings& settings);

// Begins the data file at `path` in the form `format` says, written through `write` (which
// must outlive the writer); error 75 when it cannot be created.
std::unique_ptr<DataRecordWriter> CreateDataRecordWriter(const FormatOptions& format,
                                                         const std::string& path,
                                                         const DataColumns& columns,
                                                         const Settings& settings,
                                                         FileWriteStep& write);

// Raises error 5: "The data file 'PATH' cannot be read: REASON".
[[noreturn]] void RaiseUnreadableDataFile(const std::string& path, const std::string& reason);
// The text of a UTF-8 data file: `bytes` without a leading byte-order mark. Error 5 when
// they are not UTF-8.
std::string_view Utf8DataFileText(std::string_view bytes, const std::string& path);

}  // namespace quillmate
