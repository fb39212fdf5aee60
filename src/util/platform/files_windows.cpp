// The file services on Windows: UTF-16 names through the Win32 calls, so folders and files
// with any name work; the replace goes through ReplaceFileW or MoveFileExW.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "util/error.h"
#include "util/platform/calendar.h"
#include "util/platform/files.h"
#include "util/platform/files_system.h"
#include "util/platform/wide_text_windows.h"

namespace quillmate {
namespace {

using files_system::RaiseAccess;
using files_system::RaiseNotFound;

// The system's text for a Win32 error, without the line break it ends with.
std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the call makes the buffer itself and stores its address through the
  // pointer, hence the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as
  // they are, since no arguments are passed for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? FromWide(std::wstring_view(buffer, length)) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  // Blanks and full stops go too, so "Access is denied.\r\n" becomes "Access is denied" and fits
  // inside a longer message.
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text.empty() ? "system error " + std::to_string(error) : text;
}

[[noreturn]] void RaiseAccessError(const std::string& path, DWORD error) {
  RaiseAccess(path, SystemMessage(error));
}

// A name Windows cannot hold and a network path it cannot find count as missing too, so callers
// report "not found" for them rather than an access error.
bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// An empty path gives the same result as a failed call but sets no system error, so a caller that
// wants GetLastError must rule out the empty path first.
DWORD Attributes(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(ToWide(path).c_str());
}

std::string NamePart(const std::string& path) {
  const auto separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// No separator is added after a drive colon: "C:" and "a" give "C:a", in the drive's current
// folder, where "C:\a" would mean its root.
std::string JoinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':') {
    return folder + name;
  }
  return folder + "\\" + name;
}

// The system's write: everything, in pieces the C runtime takes.
class WindowsFileWrite final : public FileWriteStep {
 public:
  // The offset is not used: bytes go to the descriptor's current position. Returns 0, or the errno
  // of the piece that failed; earlier pieces stay written.
  int Write(int fd, std::uint64_t, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // _write returns an int, so a piece of at most 1 GiB keeps its count positive. A short write
      // just moves `done` on, and the loop sends the rest.
      const unsigned piece =
          static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
      const int n = ::_write(fd, bytes.data() + done, piece);
      if (n < 0) return errno;
      done += static_cast<std::size_t>(n);
    }
    return 0;
  }
};

// Days since 1899-12-30 with the time as a fraction that counts away from zero: 1899-12-31 12:00
// is 1.5, and 1899-12-29 06:00 is -1.25, not -0.75. Milliseconds are dropped.
DateTime DayCountOf(const SYSTEMTIME& local) {
  const std::int64_t days =
      DaysFromCivil(local.wYear, local.wMonth, local.wDay) - kDay18991230FromEpoch;
  const double seconds_of_day = local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond;
  const double fraction = seconds_of_day / 86400.0;
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

}  // namespace

namespace files_system {

// Both separators count, as they do for Windows itself.
std::string ContainingFolder(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  if (separator == std::string::npos) {
    // "C:a.txt" gives "C:", the drive's current folder, and a bare "a.txt" gives ".".
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string(".");
  }
  // A root keeps its separator: "C:\a.txt" gives "C:\", because "C:" alone would mean the drive's
  // current folder.
  if (separator == 0 || (separator == 2 && path[1] == ':')) return path.substr(0, separator + 1);
  return path.substr(0, separator);
}

// A name of its own in the target's folder, as mkstemp makes one: a random 64-bit suffix,
// the file created only when no file has that name, a new suffix tried when one has. The
// handle is not inherited and lets others only read while it is open.
int OpenTemporaryBeside(const std::string& path, const std::string& folder,
                        std::string& temp_name) {
  if (!FolderExists(folder)) RaiseAccess(path, "folder does not exist");
  // For "notes.txt" the names look like ".notes.txt.0123456789abcdef". Being in the target's
  // folder lets MoveIntoPlace rename the file instead of copying it.
  const std::string stem = JoinFolder(folder, "." + NamePart(path) + ".");
  std::random_device device;
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::uint64_t suffix = static_cast<std::uint64_t>(device()) << 32 | device();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(suffix));
    temp_name = stem + hex;
    const HANDLE file = ::CreateFileW(ToWide(temp_name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // Only a taken name is worth another suffix; other errors, such as a denied folder, end the
      // attempts at once.
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      RaiseAccessError(path, error);
    }
    // On success the descriptor owns the handle, so CloseFile closes both and the handle must not
    // be closed separately.
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
    // The handle still belongs to this function here. It is closed before the delete, which would
    // fail while the file is open without delete sharing.
    if (fd < 0) {
      ::CloseHandle(file);
      ::DeleteFileW(ToWide(temp_name).c_str());
      RaiseAccess(path, "the temporary file could not be opened for writing");
    }
    return fd;
  }
  RaiseAccess(path, "no temporary file could be made beside it");
}

// ReplaceFileW carries the old file's attributes over when the temporary takes its place.
int PrepareTemporary(int, const std::string& path, bool& replacing) {
  // True for whatever has that name, a folder included. If the attributes cannot be read it is
  // false, and MoveIntoPlace skips ReplaceFileW.
  replacing = Attributes(path) != INVALID_FILE_ATTRIBUTES;
  return 0;
}

// Needs the descriptor still open, so it has to come before CloseFile.
int FlushToDisk(int fd) {
  return ::_commit(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd) {
  return ::_close(fd) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path) noexcept {
  ::DeleteFileW(ToWide(path).c_str());
}

// Returns an empty string on success, otherwise the system's text for the failure.
std::string MoveIntoPlace(const std::string& temp_name, const std::string& target_name,
                          bool replacing) {
  const std::wstring target = ToWide(target_name);
  const std::wstring temp = ToWide(temp_name);
  // ReplaceFileW keeps the old file's attributes and security; a file it cannot replace
  // (on some file systems) is moved over in one step instead.
  bool moved = replacing && ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  // Reached when there was no old file as well as when ReplaceFileW failed; in the second case the
  // error reported is that of the move, not of the replace.
  if (!moved) {
    moved = ::MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
  return moved ? std::string() : SystemMessage(::GetLastError());
}

// MOVEFILE_WRITE_THROUGH has already made the move last.
void SyncFolder(const std::string&) noexcept {}

}  // namespace files_system

FileWriteStep& SystemFileWrite() {
  static WindowsFileWrite write;
  return write;
}

// Hidden and system files count as absent, as they always have for the program.
bool OrdinaryFileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  constexpr DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  // One of these bits is enough to rule the file out; a read-only file still counts as ordinary.
  return (attributes & kNotOrdinary) == 0;
}

// Unlike OrdinaryFileExists, this accepts hidden and system folders.
bool FolderExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileBytes ReadFileBytes(const std::string& path, std::uint64_t max_bytes) {
  // Tested first because Attributes makes no system call for an empty path, and the GetLastError
  // below would then return an older, unrelated error.
  if (path.empty()) RaiseNotFound(path);
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) RaiseNotFound(path);
    RaiseAccessError(path, error);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) RaiseAccess(path, "is a folder");
  // Sharing everything lets other programs keep the file open, write to it or delete it meanwhile,
  // so its size can change during the read.
  const HANDLE file = ::CreateFileW(ToWide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // The file can disappear between the attribute check and the open, so missing is told apart
    // from refused once more.
    if (IsMissing(error)) RaiseNotFound(path);
    RaiseAccessError(path, error);
  }
  // Closes the handle on every way out, including the errors raised below and inside the read
  // callback.
  struct Closer {
    HANDLE file;
    ~Closer() { ::CloseHandle(file); }
  } closer{file};

  if (::GetFileType(file) != FILE_TYPE_DISK) RaiseAccess(path, "not an ordinary file");
  LARGE_INTEGER size_info;
  if (!::GetFileSizeEx(file, &size_info)) RaiseAccessError(path, ::GetLastError());
  const auto size = static_cast<std::uint64_t>(size_info.QuadPart);
  // The callback fills at most `room` bytes and returns how many it got; 0 means the end of the
  // file. The cap of 1 GiB keeps the request within a DWORD.
  return files_system::ReadToEnd(path, size, max_bytes, [&](std::uint8_t* into, std::size_t room) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
    DWORD n = 0;
    if (!::ReadFile(file, into, want, &n, nullptr)) RaiseAccessError(path, ::GetLastError());
    return static_cast<std::size_t>(n);
  });
}

DateTime LastChangeTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (path.empty() || !::GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &info)) {
    // No call was made for an empty path, so its error is supplied here and it is reported as not
    // found.
    const DWORD error = path.empty() ? ERROR_FILE_NOT_FOUND : ::GetLastError();
    if (IsMissing(error)) RaiseNotFound(path);
    RaiseAccessError(path, error);
  }
  SYSTEMTIME utc;
  SYSTEMTIME local;
  // This conversion applies the daylight saving rule for the date of the change, not today's, so a
  // summer file shows the same hour in winter.
  if (!::FileTimeToSystemTime(&info.ftLastWriteTime, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    RaiseAccess(path, "invalid change time");
  }
  return DayCountOf(local);
}

// Makes one level only: the parent must exist, and a folder that is already there is an error.
void CreateFolder(const std::string& path) {
  if (path.empty()) RaiseAccess(path, "empty folder name");
  if (!::CreateDirectoryW(ToWide(path).c_str(), nullptr)) {
    RaiseAccessError(path, ::GetLastError());
  }
}

std::string ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return ".";
    // A path that does not fit is cut and the count returned equals the buffer size, so only a
    // smaller count proves the path whole. Otherwise the buffer doubles, 260 to 520 to 1040, and
    // the call is repeated.
    if (n < buffer.size()) {
      const std::string program = FromWide(std::wstring_view(buffer.data(), n));
      const auto separator = program.find_last_of("\\/");
      if (separator == std::string::npos) return ".";
      return program.substr(0, separator);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quillmate
