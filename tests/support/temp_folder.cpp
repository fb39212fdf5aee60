/*
 * Creates a folder of its own in the constructor, builds paths inside it and removes the whole
 * tree in the destructor, while two free helpers write and read whole files in binary mode.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "support/process_id.h"

namespace quillmate::testing {

// The process number and a counter name the folder; a name already taken (a folder left by
// an earlier run) is passed over.
TempFolder::TempFolder() {
  // Shared by the process and atomic, so folders made at the same time get different numbers.
  static std::atomic<unsigned> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
    const auto candidate = base / ("qmtest." + std::to_string(ProcessId()) + "." +
                                   std::to_string(counter.fetch_add(1)));
    std::error_code error;
    // create_directory returns false for a folder that already exists, so only one made here is
    // ever taken, and later removed.
    if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
  }
  if (path_.empty()) std::abort();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const {
#ifdef _WIN32
  return path_ + "\\" + name;
#else
  return path_ + "/" + name;
#endif
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quillmate::testing
