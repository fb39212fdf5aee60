// What the file services of each system give the shared part (files.cpp): the system calls
// behind the atomic writer, and the errors every file service raises. Inside the platform
// layer only.
#pragma once

#include <string>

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

}  // namespace quillmate::files_system
