// The classic data file: every value between double quotes, \q \n \r escapes (never in a
// picture's path, which stays as written: "C:\new\x.bmp"), CR LF after each record, text in
// the ANSI code page. The definition's column count says where a record ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "format/data_records.h"
#include "format/text_data_file.h"

namespace quillmate {

class ClassicTextRecordReader : public DataRecordReader {
 public:
  // `bytes` are in `code_page` (UTF-8 when they begin with its byte-order mark) and
  // outlive the reader; `path` is named in errors. Each record is one line of exactly one
  // value per column: a line of more or fewer values, or a quotation mark inside a value,
  // is error 5 naming the line, as reading on would shift values into other records.
  ClassicTextRecordReader(std::string_view bytes, const std::string& path,
                          const DataColumns& columns, const CodePage& code_page);
  bool Next(std::vector<std::string_view>& values) override;
  std::size_t Line() const override;

 private:
  // The line on which the text at `position` stands (1-based).
  std::size_t LineAt(std::size_t position) const;
  [[noreturn]] void FailOnLine(std::size_t position, const std::string& reason) const;
  // After the value of `column` (0-based), read: checks what followed it.
  void CheckSeparator(std::size_t column, std::size_t value_start);

  std::string path_;
  TextDataReader reader_;
  std::vector<bool> escaped_;             // by column: the value's escapes are undone
  std::vector<std::string> unescaped_;    // by column: room for a value with escapes undone
  std::size_t record_start_ = 0;          // where the record last given begins in the text
  mutable std::size_t counted_to_ = 0;    // line ends counted up to here ...
  mutable std::size_t lines_before_ = 0;  // ... and how many there were
};

class ClassicTextRecordWriter : public DataRecordWriter {
 public:
  ClassicTextRecordWriter(const std::string& path, const DataColumns& columns,
                          const CodePage& code_page, FileWriteStep& write);
  void Write(std::span<const std::string> values) override;
  void Commit() override;

 private:
  TextDataWriter writer_;
  std::vector<bool> escaped_;  // by column
};

}  // namespace quillmate
