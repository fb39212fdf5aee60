// A CSV, JSON or JSON Lines data file of any shape, read against a definition of every field
// type: records of the right width or a reported error; never a crash, a hang or a huge
// allocation. What was read is then written in the same form and read again, twice: the
// second reading must give what the first writing was made of, and the third the same
// (writing settles a value's form once, as dates in ISO 8601 and Booleans as true/false).
// The first byte chooses the form.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "format/data_records.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace {

using namespace quillmate;

using Records = std::vector<std::vector<std::string>>;

const std::string& DataFile() {
  static const std::string path = [] {
    const std::string folder = "/tmp/qm_formatted_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder + "/data";
  }();
  return path;
}

Records ReadAll(const FormatOptions& format, std::string_view bytes, const DataColumns& columns) {
  const std::unique_ptr<DataRecordReader> reader =
      OpenDataRecordReader(format, bytes, "fuzz", columns, Settings{});
  Records records;
  std::vector<std::string_view> values;
  while (reader->Next(values)) {
    if (values.size() != columns.names.size()) __builtin_trap();
    records.emplace_back(values.begin(), values.end());
  }
  return records;
}

std::string WriteAll(const FormatOptions& format, const Records& records,
                     const DataColumns& columns) {
  const std::unique_ptr<DataRecordWriter> writer =
      CreateDataRecordWriter(format, DataFile(), columns, Settings{}, SystemFileWrite());
  for (const std::vector<std::string>& record : records) writer->Write(record);
  writer->Commit();
  return ReadWholeFile(DataFile());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const DataColumns columns{{"Text", "Done", "Date", "Time", "Icon", "Pict", "Alrm"},
                                   {0, 1, 2, 3, 4, 5, 6}};
  const DataFormat forms[] = {DataFormat::kCsv, DataFormat::kJson, DataFormat::kJsonLines};
  FormatOptions format;
  format.format = forms[data[0] % 3];
  Records first;
  try {
    first = ReadAll(format, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                    columns);
  } catch (const QmError&) {
    return 0;  // a reported refusal is the expected answer to a damaged file
  }
  const Records second = ReadAll(format, WriteAll(format, first, columns), columns);
  if (second.size() != first.size()) __builtin_trap();
  const Records third = ReadAll(format, WriteAll(format, second, columns), columns);
  if (third != second) __builtin_trap();
  return 0;
}
