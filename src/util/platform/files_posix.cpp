/*
 * Does the file work with POSIX calls: the steps behind the atomic writer, and reading, file
 * checks, change times and folders. For a write, a temporary file is created beside the target,
 * given its permissions, filled through the write step, closed and renamed over the target. Steps
 * that run once the temporary file is open hand back an errno or a reason, so that the writer can
 * remove that file before it raises the error. Reading, change times and folder creation raise
 * their errors themselves.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "util/error.h"
#include "util/platform/calendar.h"
#include "util/platform/files.h"
#include "util/platform/files_system.h"

namespace quillmate {
namespace {

using files_system::RaiseAccess;
using files_system::RaiseNotFound;

[[noreturn]] void RaiseAccessErrno(const std::string& path, int error_number) {
  RaiseAccess(path, std::strerror(error_number));
}

bool IsMissing(int error_number) {
  // ENOTDIR means that a part of the path used as a folder is not one, so nothing can exist at
  // that path either.
  return error_number == ENOENT || error_number == ENOTDIR;
}

std::string NamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The system's write: everything, resumed after an interruption.
class PosixFileWrite final : public FileWriteStep {
 public:
  // The offset is not needed, as the descriptor keeps its own position. write may take fewer bytes
  // than asked: if 4 of 10 go out, the next call starts at byte 4 with the remaining 6.
  int Write(int fd, std::uint64_t, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }
};

}  // namespace

namespace files_system {

std::string ContainingFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int OpenTemporaryBeside(const std::string& path, const std::string& folder,
                        std::string& temp_name) {
  // The same folder normally means the same file system, which rename needs to replace the target
  // in one step.
  const std::string pattern = folder + "/." + NamePart(path) + ".XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> temp_buffer(pattern.begin(), pattern.end());
  temp_buffer.push_back('\0');
  const int fd = ::mkostemp(temp_buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error_number = errno;
    if (IsMissing(error_number)) RaiseAccess(path, "folder does not exist");
    RaiseAccessErrno(path, error_number);
  }
  temp_name.assign(temp_buffer.data());
  return fd;
}

// The new file keeps the permissions of the one it replaces, or gets the usual ones.
int PrepareTemporary(int fd, const std::string& path, bool& replacing) {
  mode_t mode;
  struct stat old_info;
  replacing = ::stat(path.c_str(), &old_info) == 0;
  if (replacing) {
    // Keeps the permission, set-ID and sticky bits and drops the file type. mkostemp opens the
    // file to its owner alone, hence the fchmod below.
    mode = old_info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    mode = 0666 & ~mask;
  }
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int FlushToDisk(int fd) {
  return ::fsync(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd) {
  return ::close(fd) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path) noexcept {
  ::unlink(path.c_str());
}

std::string MoveIntoPlace(const std::string& temp_name, const std::string& target, bool) {
  // rename replaces an existing target itself, so the replacing flag makes no difference here.
  if (::rename(temp_name.c_str(), target.c_str()) != 0) return std::strerror(errno);
  return {};
}

void SyncFolder(const std::string& folder) noexcept {
  // The new name is an entry of the folder, so flushing the file alone does not make the rename
  // last.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; a folder we cannot sync is no failure
  ::fsync(fd);
  ::close(fd);
}

}  // namespace files_system

FileWriteStep& SystemFileWrite() {
  static PosixFileWrite write;
  return write;
}

bool OrdinaryFileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileBytes ReadFileBytes(const std::string& path, std::uint64_t max_bytes) {
  if (path.empty()) RaiseNotFound(path);
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the type check
  // below can refuse it.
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
  // Asks the open descriptor and not the path, so type and size belong to the file being read even
  // if the path is renamed meanwhile.
  if (::fstat(fd, &info) != 0) RaiseAccessErrno(path, errno);
  if (S_ISDIR(info.st_mode)) RaiseAccess(path, "is a folder");
  if (!S_ISREG(info.st_mode)) RaiseAccess(path, "not an ordinary file");
  return files_system::ReadToEnd(path, static_cast<std::uint64_t>(info.st_size), max_bytes,
                                 [&](std::uint8_t* into, std::size_t room) {
                                   for (;;) {
                                     const ssize_t n = ::read(fd, into, room);
                                     if (n >= 0) return static_cast<std::size_t>(n);
                                     if (errno != EINTR) RaiseAccessErrno(path, errno);
                                   }
                                 });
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
  // Day 2 at 06:00 becomes 2.25, and day -2 at 06:00 becomes -2 - 0.25 = -2.25.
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
    // readlink cuts a long path without saying so, so a full buffer counts as cut and is doubled,
    // from 4096 to 8192 and on. It adds no terminator either, hence the explicit length.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      const std::string exe(buffer.data(), static_cast<std::size_t>(n));
      const auto slash = exe.find_last_of('/');
      if (slash == std::string::npos) return ".";
      return exe.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quillmate
