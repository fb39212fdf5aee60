// A CSV, JSON or JSON Lines data file of any shape, read against a definition of every field
// type: records of the right width or a reported error; never a crash, a hang or a huge
// allocation. What was read is then written in the same form and read again, twice. Text
// and picture paths come back as they were at once; the other columns may settle their
// form on the first writing (dates in ISO 8601, Booleans as true/false, icon numbers as
// numbers), and from the second reading on nothing changes. The first byte chooses the
// form (and, for CSV, ISO dates).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "format/data_records.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace {

using namespace quillmate;

using Records = std::vector<std::vector<std::string>>;

const DataColumns kColumns{{"Text", "Done", "Date", "Time", "Icon", "Pict", "Alrm"},
                           {0, 1, 2, 3, 4, 5, 6}};

const std::string& DataFile() {
  static const std::string path = [] {
    const std::string folder = "/tmp/qm_formatted_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder + "/data";
  }();
  return path;
}

Records ReadAll(const FormatOptions& format, std::string_view bytes) {
  const std::unique_ptr<DataRecordReader> reader =
      OpenDataRecordReader(format, bytes, "fuzz", kColumns, Settings{});
  Records records;
  std::vector<std::string_view> values;
  while (reader->Next(values)) {
    if (values.size() != kColumns.names.size()) __builtin_trap();
    records.emplace_back(values.begin(), values.end());
  }
  return records;
}

// `records` written in the form of `format`, and read back.
Records WriteAndRead(const FormatOptions& format, const Records& records) {
  const std::unique_ptr<DataRecordWriter> writer =
      CreateDataRecordWriter(format, DataFile(), kColumns, Settings{}, SystemFileWrite());
  for (const std::vector<std::string>& record : records) writer->Write(record);
  writer->Commit();
  try {
    return ReadAll(format, ReadWholeFile(DataFile()));
  } catch (const QmError& e) {
    std::fprintf(stderr, "what was read and written again does not read: %s\n",
                 e.Description().c_str());
    std::abort();
  }
}

// The values of the `columns` named are the same in both.
void Expect(const Records& before, const Records& after, const std::vector<std::string>& columns) {
  bool same = before.size() == after.size();
  for (std::size_t r = 0; same && r < before.size(); ++r) {
    for (std::size_t v = 0; v < kColumns.names.size(); ++v) {
      const std::string& name = kColumns.names[v];
      if (std::find(columns.begin(), columns.end(), name) == columns.end()) continue;
      if (before[r][v] != after[r][v]) {
        std::fprintf(stderr, "record %zu, %s: '%s' written and read back as '%s'\n", r + 1,
                     name.c_str(), before[r][v].c_str(), after[r][v].c_str());
        same = false;
      }
    }
  }
  if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const DataFormat forms[] = {DataFormat::kCsv, DataFormat::kJson, DataFormat::kJsonLines};
  FormatOptions format;
  format.format = forms[data[0] % 3];
  format.iso_dates = format.format == DataFormat::kCsv && (data[0] & 0x10) != 0;
  Records first;
  try {
    first = ReadAll(format, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  } catch (const QmError&) {
    return 0;  // a reported refusal is the expected answer to a damaged file
  }
  const Records second = WriteAndRead(format, first);
  Expect(first, second, {"Text", "Pict"});
  Expect(second, WriteAndRead(format, second), kColumns.names);
  return 0;
}
