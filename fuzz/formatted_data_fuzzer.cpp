// A CSV, JSON or JSON Lines data file of any shape, read back against a definition of every
// field type: records of the right width or a reported error; never a crash, a hang or a
// huge allocation. The first byte chooses the form.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "format/formatted_data_reader.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace {

using namespace quillmate;

const std::string& DataFile() {
  static const std::string path = [] {
    const std::string folder = "/tmp/qm_formatted_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder + "/data";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<std::string> names = {"Text", "Done", "Date", "Time",
                                                 "Icon", "Pict", "Alrm"};
  static const std::vector<std::int32_t> codes = {0, 1, 2, 3, 4, 5, 6};
  const DataFormat forms[] = {DataFormat::kCsv, DataFormat::kJson, DataFormat::kJsonLines};
  const DataFormat format = forms[data[0] % 3];
  WriteFileAtomic(DataFile(), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                  SystemFileWrite());
  try {
    FormattedDataReader reader(DataFile(), format, names, codes, RegionalSettings{});
    std::vector<std::string> values;
    while (reader.Next(values)) {
      if (values.size() != names.size()) __builtin_trap();
    }
  } catch (const QmError&) {
    // A reported refusal is the expected answer to a damaged file.
  }
  return 0;
}
