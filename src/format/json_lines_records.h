// The JSON Lines data file: one record object (json_values.h) per line, UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_records.h"
#include "format/json_values.h"
#include "format/record_text_output.h"

namespace quillmate {

class JsonLinesRecordReader : public DataRecordReader {
 public:
  JsonLinesRecordReader(std::string_view bytes, const std::string& path, const DataColumns& columns,
                        const RegionalSettings& regional);
  // Error 5 naming the line when it is not a JSON object of the definition's fields.
  bool Next(std::vector<std::string_view>& values) override;
  std::size_t Line() const override { return record_line_; }

 private:
  JsonRecordColumns columns_;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;  // the line being read
  std::size_t record_line_ = 0;
  std::size_t record_ = 0;
  std::vector<std::string> values_;
};

class JsonLinesRecordWriter : public DataRecordWriter {
 public:
  JsonLinesRecordWriter(const std::string& path, const DataColumns& columns,
                        const RegionalSettings& regional, FileWriteStep& write);
  void Write(std::span<const std::string> values) override;
  void Commit() override;

 private:
  std::vector<std::string> names_;  // as the objects show them
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
  RecordTextOutput out_;
};

}  // namespace quillmate
