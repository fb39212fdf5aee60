// What the file services of each system give the shared part (files.cpp): the system calls
// behind the atomic writer, and the errors every file service raises. Inside the platform
// layer only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "util/platform/files.h"

namespace quillmate::files_system {

// Error 75 naming the path, with the reason in brackets.
[[noreturn]] void RaiseAccess(const std::string& path, const std::string& why);
// Error 53 naming the path.
[[noreturn]] void RaiseNotFound(const std::string& path);
// The C library's text for an errno value.
std::string ErrnoText(int error_number);

// The folder that holds `path`, for its temporary file ("." when the path names none).
std::string ContainingFolder(const std::string& path);
// Creates a temporary file of its own beside `path` in `folder` and opens it for writing;
// sets `temp_name` and returns its descriptor. Error 75 naming `path` when it cannot.
int OpenTemporaryBeside(const std::string& path, const std::string& folder, std::string& temp_name);
// Says whether `path` exists (the temporary file will replace it) and gives the temporary
// file the permissions it should end with. 0, or the errno of the failure.
int PrepareTemporary(int fd, const std::string& path, bool& replacing);
// Flushes the file to disk; 0 or an errno.
int FlushToDisk(int fd);
// Closes the file; 0 or an errno.
int CloseFile(int fd);
void RemoveFile(const std::string& path) noexcept;
// Puts the closed temporary file in the target's place in one step; empty, or the reason it
// could not.
std::string MoveIntoPlace(const std::string& temp_name, const std::string& target, bool replacing);
// Makes a rename in the folder last; systems that need nothing do nothing.
void SyncFolder(const std::string& folder) noexcept;

// Reads an open file of `size` bytes (as the system says) to its end, through `read_some`,
// which reads up to the bytes asked into the place given and returns how many it read, 0 at
// the end (it raises what fails). Error 75 naming `path` when the file is larger than
// `max_bytes`, before anything is read, or grows past it while it is read.
FileBytes ReadToEnd(const std::string& path, std::uint64_t size, std::uint64_t max_bytes,
                    const std::function<std::size_t(std::uint8_t*, std::size_t)>& read_some);

}  // namespace quillmate::files_system
