/*
 * Picks the reader or writer class for a data file's form and holds what the forms share: matching
 * a shown name to a column, the error for an unreadable file and the check of UTF-8 text. After
 * the choice, callers work only through the DataRecordReader and DataRecordWriter interfaces. A
 * new form needs a case in both switches, or it would be treated as classic.
 */
#include "format/data_records.h"

#include "format/classic_text_records.h"
#include "format/csv_records.h"
#include "format/json_lines_records.h"
#include "format/json_records.h"
#include "util/error.h"
#include "util/platform/utf8.h"

namespace quillmate {

bool DataColumns::Names(std::size_t j, std::string_view shown) const {
  if (shown == ShownFieldName(names[j])) return true;
  // The spellings may be missing or empty for a column, so both are checked first; otherwise an
  // empty header cell would match an empty spelling.
  return j < spellings.size() && !spellings[j].empty() && shown == spellings[j];
}

// The one place that tells the forms apart.
std::unique_ptr<DataRecordReader> OpenDataRecordReader(const FormatOptions& format,
                                                       std::string_view bytes,
                                                       const std::string& path,
                                                       const DataColumns& columns,
                                                       const Settings& settings) {
  switch (format.format) {
    case DataFormat::kCsv:
      return std::make_unique<CsvRecordReader>(bytes, path, columns, settings.regional);
    case DataFormat::kJson:
      return std::make_unique<JsonRecordReader>(bytes, path, columns, settings.regional);
    case DataFormat::kJsonLines:
      return std::make_unique<JsonLinesRecordReader>(bytes, path, columns, settings.regional);
    case DataFormat::kClassic:
      break;
  }
  return std::make_unique<ClassicTextRecordReader>(bytes, path, columns, settings.code_page);
}

std::unique_ptr<DataRecordWriter> CreateDataRecordWriter(const FormatOptions& format,
                                                         const std::string& path,
                                                         const DataColumns& columns,
                                                         const Settings& settings,
                                                         FileWriteStep& write) {
  switch (format.format) {
    // Only the CSV writer is given the format options, as the byte-order mark and the choice of
    // ISO dates apply to it alone.
    case DataFormat::kCsv:
      return std::make_unique<CsvRecordWriter>(path, format, columns, settings.regional, write);
    case DataFormat::kJson:
      return std::make_unique<JsonRecordWriter>(path, columns, settings.regional, write);
    case DataFormat::kJsonLines:
      return std::make_unique<JsonLinesRecordWriter>(path, columns, settings.regional, write);
    case DataFormat::kClassic:
      break;
  }
  return std::make_unique<ClassicTextRecordWriter>(path, columns, settings.code_page, write);
}

void RaiseUnreadableDataFile(const std::string& path, const std::string& reason) {
  Raise(err::kInvalidCall, "The data file '" + path + "' cannot be read: " + reason);
}

std::string_view Utf8DataFileText(std::string_view bytes, const std::string& path) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The mark is removed first, so it never becomes part of the first field name. The result is a
  // view into the caller's bytes, not a copy, and lives no longer than they do.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // The whole text is checked at once, so a bad byte near the end fails before the first record is
  // given.
  if (!IsValidUtf8(bytes)) RaiseUnreadableDataFile(path, "it is not UTF-8 text");
  return bytes;
}

}  // namespace quillmate
