/*
 * Forwards writes to the system's write step up to a fixed offset, cutting the piece that would
 * cross it and then reporting EIO.
 */
#include "support/failing_file_write.h"

#include <cerrno>

namespace quillmate::testing {

int FailingFileWrite::Write(int fd, std::uint64_t offset, std::string_view bytes) {
  // Room is counted from the offset, not from earlier calls: with a limit of 10, six bytes at
  // offset 8 write two and fail. Past the limit the subtraction would wrap, hence the 0.
  const std::uint64_t room = offset < after_bytes_ ? after_bytes_ - offset : 0;
  const bool fails = bytes.size() > room;
  const std::string_view part = fails ? bytes.substr(0, static_cast<std::size_t>(room)) : bytes;
  const int failure = SystemFileWrite().Write(fd, offset, part);
  if (failure != 0) return failure;
  return fails ? EIO : 0;
}

}  // namespace quillmate::testing
