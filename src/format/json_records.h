// The JSON data file: one array of records, each an object of the definition's field
// names (json_values.h), UTF-8.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_records.h"
#include "format/json_values.h"
#include "format/record_text_output.h"

namespace quillmate {

class JsonRecordReader : public DataRecordReader {
 public:
  // Reads the whole document at once, one parser event at a time, so that no tree of it is
  // ever built; error 5 naming the record when one does not fit the definition.
  JsonRecordReader(std::string_view bytes, const std::string& path, const DataColumns& columns,
                   const RegionalSettings& regional);
  bool Next(std::vector<std::string_view>& values) override;
  // The document's lines are not followed: 0.
  std::size_t Line() const override { return 0; }

 private:
  std::deque<std::vector<std::string>> records_;  // the records not yet given
  std::vector<std::string> current_;
};

class JsonRecordWriter : public DataRecordWriter {
 public:
  JsonRecordWriter(const std::string& path, const DataColumns& columns,
                   const RegionalSettings& regional, FileWriteStep& write);
  void Write(std::span<const std::string> values) override;
  void Commit() override;

 private:
  std::vector<std::string> names_;  // as the objects show them
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
  RecordTextOutput out_;
  bool first_record_ = true;
};

}  // namespace quillmate
