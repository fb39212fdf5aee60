// File services. Every write of the program goes through WriteFileAtomic: the bytes go to a
// temporary file in the target's folder which is flushed and renamed over the target, so
// the old file stays intact on any failure and no temporary file is left behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/variant.h"

namespace quillmate {

// An ordinary (regular) file exists at the path; folders and special files do not count.
bool OrdinaryFileExists(const std::string& path);
bool FolderExists(const std::string& path);
// The whole file; error 53 when it does not exist, 75 when it cannot be read.
// Files larger than `max_bytes` are refused with error 75 before anything is read.
std::string ReadWholeFile(const std::string& path, std::uint64_t max_bytes = 1ull << 30);
// Replaces (or creates) the file with `bytes`, atomically; error 75 on any failure.
void WriteFileAtomic(const std::string& path, std::string_view bytes);
// The file's last change, local time, as a day count; error 53 when it does not exist.
DateTime LastChangeTime(const std::string& path);
// Creates one folder (its parent must exist); error 75 when it cannot.
void CreateFolder(const std::string& path);
// The folder that holds the running program, without a trailing separator.
std::string ProgramFolder();

// For tests: the next atomic writes fail once `after_bytes` bytes have been written
// (a negative value switches the fault off).
void SetWriteFaultForTesting(std::int64_t after_bytes);

}  // namespace quillmate
