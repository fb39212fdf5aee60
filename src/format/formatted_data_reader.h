// Reads a data file in one of the forms FormattedDataWriter writes (CSV, JSON, JSON Lines;
// UTF-8) back into records of classic value texts, in the definition's column order. The
// CSV header and the JSON objects' names are matched to the definition's field names: a
// column the definition lacks, or a field of the definition the file lacks, is an error
// that names it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_format.h"
#include "util/platform/files.h"

namespace quillmate {

class FormattedDataReader {
 public:
  // Reads the whole file (errors 53 and 75; a file larger than `max_bytes` is refused) and
  // checks its header; error 5, with the reason, when the file is not of `format` or its
  // columns do not match `names`. Values come back in the classic text of `regional`.
  FormattedDataReader(const std::string& path, DataFormat format, std::vector<std::string> names,
                      std::vector<std::int32_t> codes, const RegionalSettings& regional,
                      std::uint64_t max_bytes = 1ull << 30);
  ~FormattedDataReader();
  FormattedDataReader(const FormattedDataReader&) = delete;
  FormattedDataReader& operator=(const FormattedDataReader&) = delete;

  // The next record's values (the classic text of each; a picture's path); false when no
  // record is left. Error 5 naming the record when it does not fit the columns.
  bool Next(std::vector<std::string>& values);

 private:
  // CSV: one record's cells; false at the end of the file.
  bool ReadCsvRow(std::vector<std::string>& cells);
  void MatchColumns(const std::vector<std::string>& file_columns);
  void TakeObject(const nlohmann::json& object, std::vector<std::string>& values);
  // JSON: reads the document's records one event at a time, so that no tree of the whole
  // document is ever built.
  void CollectJsonRecords();
  friend class JsonRecordHandler;
  // The parts of reading a JSON record, shared by JSON Lines and the document's reader.
  // The definition's column of `key` (error naming the record when it has none).
  std::size_t ColumnOf(const std::string& key, std::size_t record) const;
  // The classic text of a JSON scalar for `column` (null is empty).
  std::string ValueText(std::size_t column, const nlohmann::json& value, std::size_t record) const;
  // Checks that a record holds every field of the definition.
  void CheckComplete(const std::vector<bool>& seen, std::size_t record) const;
  [[noreturn]] void Fail(const std::string& reason) const;

  std::string path_;
  DataFormat format_;
  std::vector<std::string> names_;
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
  FileBytes file_;
  std::string_view text_;  // the file's bytes
  std::size_t pos_ = 0;
  std::size_t line_ = 1;            // CSV and JSON Lines: the line being read
  std::vector<std::size_t> order_;  // CSV: the file column of each definition column
  std::vector<std::string> cells_;
  std::size_t record_ = 0;
  std::deque<std::vector<std::string>> json_records_;  // JSON: the records not yet given
};

}  // namespace quillmate
