// The road the program takes through a database, on the largest legal database (32767
// records of 12 fields of every non-picture type) and on a database of 8-bit pictures:
// the streaming reader with the text of every field, and the two runs' cores writing real
// files (in a folder of the system's temporary folder).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/export_database.h"
#include "app/import_database.h"
#include "bench_inputs.h"
#include "bitmap/palm_bitmap.h"
#include "format/field_data.h"
#include "format/field_types.h"
#include "format/pdb_reader.h"
#include "pdb/qm_database.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

const std::vector<std::uint8_t>& LargeImage() {
  static const std::vector<std::uint8_t> image = [] {
    return bench::MakeLargeDatabase(32767)->SaveDatabaseByteStream();
  }();
  return image;
}

const std::vector<std::uint8_t>& PictureImage() {
  static const std::vector<std::uint8_t> image = [] {
    return bench::MakePictureDatabase(100, 180)->SaveDatabaseByteStream();
  }();
  return image;
}

// A folder of its own for the files a benchmark writes, removed at the end.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("qm-bench-" + name)) {
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Every record through the reader's strict pass, each field's text made as the import
// makes it (pictures decoded).
std::size_t ReadEveryField(std::span<const std::uint8_t> image, const Settings& settings) {
  PdbReader reader(image, "bench.pdb", settings.code_page);
  std::string text;
  std::size_t made = 0;
  reader.BeginPass();
  for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) {
    reader.ReadRecord(i);
    for (const FieldView& field : reader.Fields()) {
      if (field.code == kDINK) {
        made += static_cast<std::size_t>(DecodePalmBitmap(field.data).picture->Width());
      } else {
        pdb::FieldTextInto(field.code, field.data, settings, text);
        made += text.size();
      }
    }
  }
  return made;
}

void BM_ReadLargeDatabase(benchmark::State& state) {
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryField(LargeImage(), settings));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeImage().size()));
}
BENCHMARK(BM_ReadLargeDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadPictureDatabase(benchmark::State& state) {
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryField(PictureImage(), settings));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReadPictureDatabase)->Unit(benchmark::kMillisecond);

// The import's core, database file to data file (and pictures), in the form `range(0)`
// names: 0 classic, 1 CSV, 2 JSON.
void ImportInto(benchmark::State& state, const std::vector<std::uint8_t>& image,
                const std::string& name) {
  BenchFolder folder("import-" + name);
  WriteFileAtomic(folder.File(name + ".pdb"),
                  std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                  SystemFileWrite());
  const DataFormat forms[] = {DataFormat::kClassic, DataFormat::kCsv, DataFormat::kJson};
  ImportOptions options;
  options.format.format = forms[state.range(0)];
  qmXDF definition;
  definition.SetPDBFilename(folder.File(name + ".pdb"));
  definition.SetDataFilename(folder.File(name + DataFileExtension(options.format.format)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ImportDatabase(definition, Settings{}, options).records_written);
  }
}

void BM_ImportLargeDatabase(benchmark::State& state) {
  ImportInto(state, LargeImage(), "large");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeImage().size()));
}
BENCHMARK(BM_ImportLargeDatabase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ImportPictureDatabase(benchmark::State& state) {
  ImportInto(state, PictureImage(), "pictures");
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ImportPictureDatabase)->Arg(0)->Unit(benchmark::kMillisecond);

// The export's core, from the data file the import wrote back to a database file.
void BM_ExportLargeDatabase(benchmark::State& state) {
  BenchFolder folder("export");
  const std::vector<std::uint8_t>& image = LargeImage();
  WriteFileAtomic(folder.File("large.pdb"),
                  std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                  SystemFileWrite());
  qmXDF given;
  given.SetPDBFilename(folder.File("large.pdb"));
  given.SetDataFilename(folder.File("large.txt"));
  qmXDF definition = ImportDatabase(given, Settings{}).definition;
  definition.SetPDBFilename(folder.File("again.pdb"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExportDatabase(definition, Settings{}).records_read);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ExportLargeDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmate
