#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "util/error.h"
#include "util/platform/calendar.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

std::atomic<std::int64_t> g_write_fault_after{-1};

[[noreturn]] void RaiseAccess(const std::string& path, const std::string& why) {
  Raise(err::kPathFileAccess,
        ClassicDescription(err::kPathFileAccess) + ": '" + path + "' (" + why + ")");
}

[[noreturn]] void RaiseAccessErrno(const std::string& path, int error_number) {
  RaiseAccess(path, std::strerror(error_number));
}

[[noreturn]] void RaiseNotFound(const std::string& path) {
  Raise(err::kFileNotFound, ClassicDescription(err::kFileNotFound) + ": '" + path + "'");
}

bool IsMissing(int error_number) {
  return error_number == ENOENT || error_number == ENOTDIR;
}

// The folder part of a POSIX path, for the temporary file ("." when there is none).
std::string ContainingFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes everything or reports the errno of the failure (EIO for an injected fault, which
// counts `already_written` bytes of the same file as written before this piece).
int WriteAll(int fd, std::string_view bytes, std::uint64_t already_written) {
  const std::int64_t fault = g_write_fault_after.load();
  std::size_t allowed = bytes.size();
  bool inject = false;
  if (fault >= 0 && static_cast<std::uint64_t>(fault) < already_written + bytes.size()) {
    const auto fault_at = static_cast<std::uint64_t>(fault);
    allowed = fault_at > already_written ? static_cast<std::size_t>(fault_at - already_written) : 0;
    inject = true;
  }
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return inject ? EIO : 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; a folder we cannot sync is no failure
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool OrdinaryFileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ReadWholeFile(const std::string& path, std::uint64_t max_bytes) {
  if (path.empty()) RaiseNotFound(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error_number = errno;
    if (IsMissing(error_number)) RaiseNotFound(path);
    RaiseAccessErrno(path, error_number);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info;
  if (::fstat(fd, &info) != 0) RaiseAccessErrno(path, errno);
  if (S_ISDIR(info.st_mode)) RaiseAccess(path, "is a folder");
  if (!S_ISREG(info.st_mode)) RaiseAccess(path, "not an ordinary file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_bytes) {
    RaiseAccess(path, "file of " + std::to_string(size) + " bytes is larger than the limit of " +
                          std::to_string(max_bytes) + " bytes");
  }

  std::string bytes;
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      // The file may have grown since fstat: a one-byte probe says whether to read on, so
      // the usual file, read whole already, is not given (and zero-filled) room it never uses.
      char probe;
      const ssize_t n = ::read(fd, &probe, 1);
      if (n == 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseAccessErrno(path, errno);
      if (bytes.size() >= max_bytes) {
        RaiseAccess(path, "file grew past the limit of " + std::to_string(max_bytes) + " bytes");
      }
      const std::uint64_t grown =
          std::min<std::uint64_t>(max_bytes, std::max<std::uint64_t>(bytes.size() * 2, 4096));
      bytes.resize(static_cast<std::size_t>(grown));
      bytes[done++] = probe;
      continue;
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseAccessErrno(path, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  if (path_.empty()) RaiseAccess(path_, "empty file name");
  if (FolderExists(path_)) RaiseAccess(path_, "is a folder");
  folder_ = ContainingFolder(path_);
  const std::string pattern = folder_ + "/." + NamePart(path_) + ".XXXXXX";
  std::vector<char> temp_buffer(pattern.begin(), pattern.end());
  temp_buffer.push_back('\0');
  fd_ = ::mkostemp(temp_buffer.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error_number = errno;
    if (IsMissing(error_number)) RaiseAccess(path_, "folder does not exist");
    RaiseAccessErrno(path_, error_number);
  }
  temp_name_.assign(temp_buffer.data());

  // The new file keeps the permissions of the one it replaces, or gets the usual ones.
  mode_t mode;
  struct stat old_info;
  replacing_ = ::stat(path_.c_str(), &old_info) == 0;
  if (replacing_) {
    mode = old_info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  Abandon();
}

void AtomicFileWriter::Abandon() noexcept {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_name_.c_str());
}

void AtomicFileWriter::Fail(int error_number) {
  Abandon();
  RaiseAccessErrno(path_, error_number);
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) RaiseAccess(path_, "the file is no longer open for writing");
  const int failure = WriteAll(fd_, bytes, written_);
  if (failure != 0) Fail(failure);
  written_ += bytes.size();
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) RaiseAccess(path_, "the file is no longer open for writing");
  // The flush to disk protects the file being replaced: after a crash it is either the old
  // file or the whole new one. A new file has nothing to protect, and an import writing
  // thousands of pictures would otherwise wait on the disk for each of them.
  if (replacing_ && ::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  int failure = ::close(fd) == 0 ? 0 : errno;
  if (failure == 0 && ::rename(temp_name_.c_str(), path_.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp_name_.c_str());
    RaiseAccessErrno(path_, failure);
  }
  if (replacing_) SyncFolder(folder_);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

DateTime LastChangeTime(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    const int error_number = path.empty() ? ENOENT : errno;
    if (IsMissing(error_number)) RaiseNotFound(path);
    RaiseAccessErrno(path, error_number);
  }
  std::tm local{};
  const std::time_t seconds = info.st_mtim.tv_sec;
  if (::localtime_r(&seconds, &local) == nullptr) RaiseAccess(path, "invalid change time");
  const std::int64_t days =
      DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - kDay18991230FromEpoch;
  const double seconds_of_day = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // Before 1899-12-30 the day count is negative while the time of day still counts forward.
  const double fraction = seconds_of_day / 86400.0;
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

void CreateFolder(const std::string& path) {
  if (path.empty()) RaiseAccess(path, "empty folder name");
  if (::mkdir(path.c_str(), 0777) != 0) RaiseAccessErrno(path, errno);
}

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return ".";
    if (static_cast<std::size_t>(n) < buffer.size()) {
      const std::string exe(buffer.data(), static_cast<std::size_t>(n));
      const auto slash = exe.find_last_of('/');
      if (slash == std::string::npos) return ".";
      return exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

void SetWriteFaultForTesting(std::int64_t after_bytes) {
  g_write_fault_after.store(after_bytes < 0 ? -1 : after_bytes);
}

}  // namespace quillmate
