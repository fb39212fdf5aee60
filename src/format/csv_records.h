// The spreadsheet data file (RFC 4180): a header row of field names, values quoted where
// they hold a comma, a quotation mark, a line break or blanks at either end, quotation
// marks doubled, CR LF after each record, UTF-8 with an optional byte-order mark. Values
// are the classic text; dates may be written in ISO 8601, and either form is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_records.h"
#include "format/record_text_output.h"

namespace quillmate {

class CsvRecordReader : public DataRecordReader {
 public:
  // Checks the header: error 5, naming it, for a column the definition lacks or a field of
  // the definition the header lacks (matched in any order).
  CsvRecordReader(std::string_view bytes, const std::string& path, const DataColumns& columns,
                  const RegionalSettings& regional);
  bool Next(std::vector<std::string_view>& values) override;
  std::size_t Line() const override { return record_line_; }

 private:
  // One row's cells; false at the end of the file.
  bool ReadRow(std::vector<std::string>& cells);
  void MatchColumns(const std::vector<std::string>& header);
  [[noreturn]] void Fail(const std::string& reason) const;

  std::string path_;
  DataColumns columns_;
  std::vector<std::string> names_;  // as the header shows them
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;            // the line being read
  std::size_t record_line_ = 0;     // the line the record last given begins on
  std::vector<std::size_t> order_;  // the file column of each definition column
  std::vector<std::string> cells_;
  std::vector<std::string> values_;
};

class CsvRecordWriter : public DataRecordWriter {
 public:
  CsvRecordWriter(const std::string& path, const FormatOptions& options, const DataColumns& columns,
                  const RegionalSettings& regional, FileWriteStep& write);
  void Write(std::span<const std::string> values) override;
  void Commit() override;

 private:
  void AppendCell(std::string_view text);

  bool iso_dates_;
  std::vector<std::int32_t> codes_;
  bool one_column_;
  RegionalSettings regional_;
  RecordTextOutput out_;
};

}  // namespace quillmate
