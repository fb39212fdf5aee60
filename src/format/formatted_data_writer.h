// Writes a data file in one of the forms of today's tools (CSV, JSON, JSON Lines; UTF-8),
// record by record, into a temporary file that replaces the old one only when complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/data_format.h"

namespace quillmate {

class AtomicFileWriter;
class FileWriteStep;

class FormattedDataWriter {
 public:
  // The columns' field names and type codes, in the definition's order; `regional` says how
  // the values' classic text shows dates. The file is written through `write`, which must
  // outlive the writer. Error 75 when the file cannot be created.
  FormattedDataWriter(const std::string& path, const FormatOptions& options,
                      std::vector<std::string> names, std::vector<std::int32_t> codes,
                      const RegionalSettings& regional, FileWriteStep& write);
  ~FormattedDataWriter();
  FormattedDataWriter(const FormattedDataWriter&) = delete;
  FormattedDataWriter& operator=(const FormattedDataWriter&) = delete;

  // One record: the classic text of each column's value (a picture's file path), empty
  // when the record has no value there.
  void WriteRecord(const std::vector<std::string>& values);
  // Writes the rest and puts the file in place (error 75; the old file then stays).
  void Commit();

 private:
  void AppendCsvCell(std::string_view text);
  void WriteGathered();

  FormatOptions options_;
  std::vector<std::string> names_;
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
  std::unique_ptr<AtomicFileWriter> file_;
  std::string text_;
  bool first_record_ = true;
};

}  // namespace quillmate
