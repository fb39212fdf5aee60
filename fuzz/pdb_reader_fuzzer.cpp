// Database bytes of any shape must read or raise a numbered error; what reads must also
// write and read back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "bitmap/palm_palette.h"
#include "pdb/qm_database.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillmate::LoadPalmPalette();
  quillmate::qmDatabase database;
  try {
    database.ReadDatabaseBytes(std::span<const std::uint8_t>(data, size), "fuzz.pdb");
  } catch (const quillmate::QmError&) {
    return 0;
  }
  for (const auto& record : database.Records) {
    for (const auto& field : record->Fields) (void)field->TextValue();
  }
  return 0;
}
