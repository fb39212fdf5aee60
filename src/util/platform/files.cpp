// The atomic writer's logic, the same on every system; files_posix.cpp and
// files_windows.cpp give it the system calls (files_system.h).
#include "util/platform/files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/error.h"
#include "util/platform/files_system.h"

namespace quillmate {
namespace files_system {

void RaiseAccess(const std::string& path, const std::string& why) {
  Raise(err::kPathFileAccess,
        ClassicDescription(err::kPathFileAccess) + ": '" + path + "' (" + why + ")");
}

void RaiseNotFound(const std::string& path) {
  Raise(err::kFileNotFound, ClassicDescription(err::kFileNotFound) + ": '" + path + "'");
}

std::string ErrnoText(int error_number) {
  return std::strerror(error_number);
}

FileBytes ReadToEnd(const std::string& path, std::uint64_t size, std::uint64_t max_bytes,
                    const std::function<std::size_t(std::uint8_t*, std::size_t)>& read_some) {
  if (size > max_bytes) {
    RaiseAccess(path, "file of " + std::to_string(size) + " bytes is larger than the limit of " +
                          std::to_string(max_bytes) + " bytes");
  }
  // Room for one byte more than the file's size, so a file that grew since the size was
  // read shows it; such a file gets more room as it needs it, up to the limit.
  ByteBlock block(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == block.Size()) {
      if (done > max_bytes) {
        RaiseAccess(path, "file grew past the limit of " + std::to_string(max_bytes) + " bytes");
      }
      ByteBlock grown(static_cast<std::size_t>(std::min<std::uint64_t>(max_bytes + 1, 2 * done)));
      std::memcpy(grown.Data(), block.Data(), done);
      block = std::move(grown);
    }
    const std::size_t n = read_some(block.Data() + done, block.Size() - done);
    if (n == 0) break;
    done += n;
  }
  return FileBytes(std::move(block), done);
}

}  // namespace files_system

using files_system::RaiseAccess;

AtomicFileWriter::AtomicFileWriter(std::string path, FileWriteStep& write)
    : path_(std::move(path)), write_(&write) {
  if (path_.empty()) RaiseAccess(path_, "empty file name");
  if (FolderExists(path_)) RaiseAccess(path_, "is a folder");
  folder_ = files_system::ContainingFolder(path_);
  fd_ = files_system::OpenTemporaryBeside(path_, folder_, temp_name_);
  const int failure = files_system::PrepareTemporary(fd_, path_, replacing_);
  if (failure != 0) Fail(failure);
}

AtomicFileWriter::~AtomicFileWriter() {
  Abandon();
}

void AtomicFileWriter::Abandon() noexcept {
  if (fd_ < 0) return;
  files_system::CloseFile(fd_);
  fd_ = -1;
  files_system::RemoveFile(temp_name_);
}

void AtomicFileWriter::Fail(int error_number) {
  Abandon();
  RaiseAccess(path_, files_system::ErrnoText(error_number));
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) RaiseAccess(path_, "the file is no longer open for writing");
  const int failure = write_->Write(fd_, written_, bytes);
  if (failure != 0) Fail(failure);
  written_ += bytes.size();
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) RaiseAccess(path_, "the file is no longer open for writing");
  // The flush to disk protects the file being replaced: after a crash it is either the old
  // file or the whole new one. A new file has nothing to protect, and an import writing
  // thousands of pictures would otherwise wait on the disk for each of them.
  if (replacing_) {
    const int failure = files_system::FlushToDisk(fd_);
    if (failure != 0) Fail(failure);
  }
  const int fd = fd_;
  fd_ = -1;
  const int close_failure = files_system::CloseFile(fd);
  const std::string failure = close_failure != 0
                                  ? files_system::ErrnoText(close_failure)
                                  : files_system::MoveIntoPlace(temp_name_, path_, replacing_);
  if (!failure.empty()) {
    files_system::RemoveFile(temp_name_);
    RaiseAccess(path_, failure);
  }
  if (replacing_) files_system::SyncFolder(folder_);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes, FileWriteStep& write) {
  AtomicFileWriter writer(path, write);
  writer.Write(bytes);
  writer.Commit();
}

std::string ReadWholeFile(const std::string& path, std::uint64_t max_bytes) {
  return std::string(ReadFileBytes(path, max_bytes).Text());
}

}  // namespace quillmate
