// File services. Every write of the program goes through AtomicFileWriter (WriteFileAtomic
// for a file made in one piece): the bytes go to a temporary file in the target's folder
// which is flushed and renamed over the target, so the old file stays intact on any
// failure and no temporary file is left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "util/platform/byte_block.h"
#include "util/variant.h"

namespace quillmate {

// An ordinary (regular) file exists at the path; folders and special files do not count.
bool OrdinaryFileExists(const std::string& path);
bool FolderExists(const std::string& path);
// A file's bytes, read into memory of the program's own: a file changed or cut short by
// another program while it is being read cannot fault its reader, as a mapping could.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(ByteBlock block, std::size_t size) : block_(std::move(block)), size_(size) {}

  std::span<const std::uint8_t> Bytes() const { return {block_.Data(), size_}; }
  std::string_view Text() const { return {reinterpret_cast<const char*>(block_.Data()), size_}; }
  std::size_t Size() const { return size_; }

 private:
  ByteBlock block_;
  std::size_t size_ = 0;
};

// The whole file; error 53 when it does not exist, 75 when it cannot be read (a folder, a
// pipe, a device). Files larger than `max_bytes` are refused with error 75 before anything
// is read, and so is a file that grows past it while it is read.
FileBytes ReadFileBytes(const std::string& path, std::uint64_t max_bytes = 1ull << 30);
// The same, as a string: for small files.
std::string ReadWholeFile(const std::string& path, std::uint64_t max_bytes = 1ull << 30);

// The step that puts bytes into an open file: the system's write, or in tests one that
// fails part way. Every writer is handed its step by its caller, down from the run or the
// program's entry that chose it; nothing installs one for the whole process.
class FileWriteStep {
 public:
  // Writes all of `bytes` to the open file `fd`, after the `offset` bytes written to it
  // before; 0, or the errno of the failure.
  virtual int Write(int fd, std::uint64_t offset, std::string_view bytes) = 0;

 protected:
  ~FileWriteStep() = default;
};

// The system's write step (stateless, shared).
FileWriteStep& SystemFileWrite();

// Creates or replaces a file written piece by piece, atomically. The constructor makes the
// temporary file, Write appends to it, Commit puts it in the target's place. A writer
// destroyed before Commit (an error on the way) removes its temporary file and leaves the
// target as it was. Every failure is error 75 naming the target; after one the writer is
// finished and only its destruction remains. `write` puts the bytes in the temporary file;
// it must outlive the writer.
class AtomicFileWriter {
 public:
  AtomicFileWriter(std::string path, FileWriteStep& write);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  // Closes and removes the temporary file, if any is still open.
  void Abandon() noexcept;
  [[noreturn]] void Fail(int error_number);

  std::string path_;
  FileWriteStep* write_;
  std::string folder_;
  std::string temp_name_;
  int fd_ = -1;
  bool replacing_ = false;
  std::uint64_t written_ = 0;
};

// Replaces (or creates) the file with `bytes` through `write`, atomically; error 75 on any
// failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes, FileWriteStep& write);
// The file's last change, local time, as a day count; error 53 when it does not exist.
DateTime LastChangeTime(const std::string& path);
// Creates one folder (its parent must exist); error 75 when it cannot.
void CreateFolder(const std::string& path);
// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

}  // namespace quillmate
