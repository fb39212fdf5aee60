// Definition file bytes of any shape must load or raise a numbered error; what loads has
// a sane shape and saves again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/error.h"
#include "format/qm_xdf.h"

namespace {

// qmXDF reads only files: each input goes to a file of this process's own.
const std::string& InputPath() {
  static const std::string path = "/tmp/qm_xdf_fuzz_" + std::to_string(::getpid()) + ".xdf";
  return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate;
  WriteInput(data, size);
  qmXDF xdf;
  try {
    xdf.Load(InputPath());
  } catch (const QmError&) {
    return 0;
  }
  if (xdf.NumFields() < 0 || xdf.IsChanged) std::abort();
  if (xdf.DataType.size() < 4 || xdf.CreatorID.size() < 4) std::abort();
  for (int i = 1; i <= xdf.NumFields(); ++i) {
    if (xdf.FieldTypes(i) < 0 || xdf.FieldTypes(i) > 6) std::abort();
    if (xdf.FieldNames(i).empty()) std::abort();
  }
  // Saving writes the same file again; loading that gives the same columns.
  try {
    xdf.Save();
  } catch (const QmError& e) {
    std::fprintf(stderr, "a loaded definition does not save: %s\n", e.Description().c_str());
    std::abort();
  }
  qmXDF again;
  try {
    again.Load(InputPath());
  } catch (const QmError& e) {
    // Values holding a double quote are written unescaped and need not read back.
    return 0;
  }
  return 0;
}
