/*
 * Hands gathered text to an atomic file writer, the remainder just before its commit.
 */
#include "format/record_text_output.h"

#include "util/platform/files.h"

namespace quillmate {

RecordTextOutput::RecordTextOutput(const std::string& path, FileWriteStep& write)
    : file_(std::make_unique<AtomicFileWriter>(path, write)) {
  // The spare quarter takes a record that overshoots the piece by up to 64 KiB.
  text_.reserve(kPieceBytes + kPieceBytes / 4);
}

RecordTextOutput::~RecordTextOutput() = default;

void RecordTextOutput::WriteGathered() {
  file_->Write(text_);
  text_.clear();
}

void RecordTextOutput::Commit() {
  WriteGathered();
  file_->Commit();
}

}  // namespace quillmate
