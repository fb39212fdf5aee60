// A write step for the atomic writer that fails part way: the first `after_bytes` bytes of
// each file reach it, however many pieces they come in, and the piece that would pass that
// point fails with EIO. Hand it to a writer, or to a whole run through its options.
#pragma once

#include <cstdint>
#include <string_view>

#include "util/platform/files.h"

namespace quillmate::testing {

class FailingFileWrite final : public FileWriteStep {
 public:
  explicit FailingFileWrite(std::uint64_t after_bytes) : after_bytes_(after_bytes) {}

  int Write(int fd, std::uint64_t offset, std::string_view bytes) override;

 private:
  std::uint64_t after_bytes_;
};

}  // namespace quillmate::testing
