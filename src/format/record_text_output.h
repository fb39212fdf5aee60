// The text of a data file in UTF-8 as its writer makes it: gathered record by record and
// written in pieces into a temporary file that takes the old one's place on Commit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quillmate {

class AtomicFileWriter;
class FileWriteStep;

class RecordTextOutput {
 public:
  // Error 75 when the file cannot be begun at `path`; `write` must outlive the output.
  RecordTextOutput(const std::string& path, FileWriteStep& write);
  ~RecordTextOutput();
  RecordTextOutput(const RecordTextOutput&) = delete;
  RecordTextOutput& operator=(const RecordTextOutput&) = delete;

  // Where the writer appends its text.
  std::string& Text() { return text_; }
  // A record is whole: the gathered text is written once it makes a piece.
  void EndRecord() {
    if (text_.size() >= kPieceBytes) WriteGathered();
  }
  // Writes the rest and puts the file in place (error 75; the old file then stays).
  void Commit();

 private:
  static constexpr std::size_t kPieceBytes = 256 * 1024;
  void WriteGathered();

  std::unique_ptr<AtomicFileWriter> file_;
  std::string text_;
};

}  // namespace quillmate
