// A fresh folder under the system's temporary folder, removed with everything in it when
// the test ends; and small file helpers for tests that compare exact bytes.
#pragma once

#include <string>

namespace quillmate::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder, with the system's separator.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace quillmate::testing
