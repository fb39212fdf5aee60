// A CSV, JSON or JSON Lines data file of any shape, read back against a definition of every
// field type: records of the right width or a reported error; never a crash, a hang or a
// huge allocation. What reads is written in the same form, and that reads as the same
// values. The first byte chooses the form (and, for CSV, ISO dates).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "format/formatted_data_reader.h"
#include "format/formatted_data_writer.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace {

using namespace quillmate;

const std::string& Folder() {
  static const std::string folder = [] {
    const std::string path = "/tmp/qm_formatted_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

const std::vector<std::string> kNames = {"Text", "Done", "Date", "Time", "Icon", "Pict", "Alrm"};
const std::vector<std::int32_t> kCodes = {0, 1, 2, 3, 4, 5, 6};

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(const std::string& path, DataFormat format) {
  FormattedDataReader reader(path, format, kNames, kCodes, RegionalSettings{});
  Records records;
  std::vector<std::string> values;
  while (reader.Next(values)) {
    if (values.size() != kNames.size()) __builtin_trap();
    records.push_back(values);
  }
  return records;
}

// `records` written to `path` in the form of `options`, and read back.
Records WriteAndRead(const Records& records, const std::string& path,
                     const FormatOptions& options) {
  FormattedDataWriter writer(path, options, kNames, kCodes, RegionalSettings{}, SystemFileWrite());
  for (const auto& record : records) writer.WriteRecord(record);
  writer.Commit();
  try {
    return ReadAll(path, options.format);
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
    for (std::size_t v = 0; v < kNames.size(); ++v) {
      if (std::find(columns.begin(), columns.end(), kNames[v]) == columns.end()) continue;
      if (before[r][v] != after[r][v]) {
        std::fprintf(stderr, "record %zu, %s: '%s' written and read back as '%s'\n", r + 1,
                     kNames[v].c_str(), before[r][v].c_str(), after[r][v].c_str());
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
  FormatOptions options;
  options.format = forms[data[0] % 3];
  options.iso_dates = options.format == DataFormat::kCsv && (data[0] & 0x10) != 0;
  const std::string input = Folder() + "/data";
  const std::string again = Folder() + "/again";
  WriteFileAtomic(input, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                  SystemFileWrite());
  Records first;
  try {
    first = ReadAll(input, options.format);
  } catch (const QmError&) {
    return 0;  // a reported refusal is the expected answer to a damaged file
  }
  // The dates and times of the file are read as they stand when they are not ISO 8601 text
  // and written in ISO form, so they may read back otherwise, as the same moment; every
  // other column reads back as it was, and from the second reading on nothing changes.
  const Records second = WriteAndRead(first, again, options);
  Expect(first, second, {"Text", "Done", "Icon", "Pict"});
  Expect(second, WriteAndRead(second, again, options), kNames);
  return 0;
}
