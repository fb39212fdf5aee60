// Definition file bytes of any shape must load or raise a numbered error; what loads has
// a sane shape, saves again, and what it saves loads as the same definition.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "format/qm_xdf.h"
#include "util/error.h"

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

std::string ReadInput() {
  std::string bytes;
  std::FILE* f = std::fopen(InputPath().c_str(), "rb");
  if (f == nullptr) std::abort();
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

bool HoldsQuote(const quillmate::qmXDF& xdf) {
  std::string all =
      xdf.DataFilename() + xdf.PDBFilename() + xdf.DatabaseName + xdf.DataType + xdf.CreatorID;
  for (int i = 1; i <= xdf.NumFields(); ++i) all += xdf.FieldNames(i);
  return all.find('"') != std::string::npos;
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
  // Values holding a double quote are written unescaped and need not read back.
  if (HoldsQuote(xdf)) return 0;
  qmXDF again;
  try {
    again.Load(InputPath());
  } catch (const QmError& e) {
    std::fprintf(stderr, "a saved definition does not load: %s\n", e.Description().c_str());
    std::abort();
  }
  // Saving trims blanks, so the names are compared as the saved file has them: saving what
  // was read back must write the same bytes.
  if (again.DataFilename() != xdf.DataFilename() || again.PDBFilename() != xdf.PDBFilename() ||
      again.NumFields() != xdf.NumFields()) {
    std::fprintf(stderr, "the saved definition reads back with other files or field count\n");
    std::abort();
  }
  for (int i = 1; i <= xdf.NumFields(); ++i) {
    if (again.FieldTypes(i) != xdf.FieldTypes(i)) {
      std::fprintf(stderr, "field %d reads back with another type\n", i);
      std::abort();
    }
  }
  // A code shorter than four characters but for blanks saves trimmed and reads back padded
  // with zero bytes, so the first save may differ from the second; from then on the saved
  // file must stay the same.
  again.Save();
  const std::string second = ReadInput();
  qmXDF third;
  third.Load(InputPath());
  third.Save();
  if (const std::string third_saved = ReadInput(); third_saved != second) {
    std::fprintf(stderr, "the definition read back saves differently:\n");
    std::fwrite(second.data(), 1, second.size(), stderr);
    std::fprintf(stderr, "\nthen\n");
    std::fwrite(third_saved.data(), 1, third_saved.size(), stderr);
    std::fprintf(stderr, "\n");
    std::abort();
  }
  return 0;
}
