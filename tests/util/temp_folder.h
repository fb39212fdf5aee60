// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/process_id.h"

namespace quillmate::testing {

class TempFolder {
 public:
  TempFolder() {
    // Shared by all instances in the process and atomic, so folders made at the same time on
    // several threads get different names.
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
      const auto candidate = base / ("qmtest." + std::to_string(ProcessId()) + "." +
                                     std::to_string(counter.fetch_add(1)));
      std::error_code error;
      // create_directory returns false when the folder already exists, so one left behind by an
      // earlier process with the same id is skipped and the next number is tried.
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    }
    if (path_.empty()) std::abort();
  }
  ~TempFolder() {
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + kSeparator + name; }

 private:
#ifdef _WIN32
  static constexpr const char* kSeparator = "\\";
#else
  static constexpr const char* kSeparator = "/";
#endif
  std::string path_;
};

}  // namespace quillmate::testing
