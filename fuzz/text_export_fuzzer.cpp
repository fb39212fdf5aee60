// A text data file of any shape, fed to the export run with a definition of every field
// type, must give a database that reads back or a reported failure; never a crash, and
// never a half-written database. A database written imports, and what that import writes
// exports to the same bytes again, the clock aside.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/conversion_runs.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"
#include "format/qm_xdf.h"
#include "pdb/qm_database.h"
#include "support/scripted_front_end.h"
#include "util/error.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace {

using namespace quillmate;

// Pictures the data files can name: /tmp/qm_export_fuzz_pictures/p.bmp, a 2 x 2 bitmap (the
// seeds name it). The data file and the database go to a folder of this process's own.
constexpr const char* kPictureFolder = "/tmp/qm_export_fuzz_pictures";

struct Scene {
  std::string folder;
  std::string data_file;
  std::string database;
  std::string imported;  // the database imported again
  std::string again;     // and that exported once more
  qmXDF xdf;

  Scene() {
    folder = "/tmp/qm_export_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(kPictureFolder);
    data_file = folder + "/data.txt";
    database = folder + "/out.pdb";
    imported = folder + "/imported.txt";
    again = folder + "/again.pdb";
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 255};
    SavePictureFile(std::string(kPictureFolder) + "/p.bmp", Picture(2, 2, rgb), SystemFileWrite());
    const char* names[] = {"NAME", "FLAG", "DATE", "TIME", "ICON", "SIGN", "ALRM"};
    xdf.SetDataFilename(data_file);
    xdf.SetPDBFilename(database);
    xdf.DatabaseName = "Fuzz";
    xdf.DataType = "DATA";
    xdf.CreatorID = "QLMT";
    xdf.SetNumFields(7);
    for (int i = 1; i <= 7; ++i) {
      xdf.SetFieldNames(i, names[i - 1]);
      xdf.SetFieldTypes(i, static_cast<std::int16_t>(i - 1));
    }
  }
};

// A database's bytes without what the clock sets: the header's dates, the unique-ID seed
// and the records' unique IDs counted from it.
std::string WithoutClock(std::string bytes) {
  constexpr std::size_t kHeader = 78;
  constexpr std::size_t kEntry = 8;
  if (bytes.size() < kHeader) return bytes;
  std::fill(bytes.begin() + 36, bytes.begin() + 48, '\0');  // created, changed, backed up
  std::fill(bytes.begin() + 68, bytes.begin() + 72, '\0');  // unique-ID seed
  const std::size_t records =
      static_cast<unsigned char>(bytes[76]) << 8 | static_cast<unsigned char>(bytes[77]);
  for (std::size_t i = 0; i < records && kHeader + kEntry * (i + 1) <= bytes.size(); ++i) {
    const auto id = bytes.begin() + static_cast<std::ptrdiff_t>(kHeader + kEntry * i + 5);
    std::fill(id, id + 3, '\0');
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scene scene;
  ScriptedFrontEnd ui;
  std::FILE* f = std::fopen(scene.data_file.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  std::filesystem::remove(scene.database);

  qmXDF xdf = scene.xdf;
  const bool converted = ConvertTextToPdb(xdf, false, ui);
  if (converted != OrdinaryFileExists(scene.database)) {
    std::fprintf(stderr, "the run says %d but the database %s\n", converted,
                 converted ? "is missing" : "was written");
    std::abort();
  }
  if (!converted) {
    if (ui.messages.empty()) std::abort();  // a failure is always reported
    return 0;
  }
  qmDatabase db;
  try {
    db.ReadDatabase(scene.database);
  } catch (const QmError& e) {
    std::fprintf(stderr, "the written database does not read: %s\n", e.Description().c_str());
    std::abort();
  }

  // Text is stored up to a zero byte, so a value holding one cannot come back whole.
  if (std::find(data, data + size, 0) != data + size) return 0;
  qmXDF import = scene.xdf;
  import.SetDataFilename(scene.imported);
  if (!ConvertPdbToText(import, false, ui)) {
    std::fprintf(stderr, "the written database does not import: %s\n",
                 ui.messages.empty() ? "" : ui.messages.back().text.c_str());
    std::abort();
  }
  qmXDF again = scene.xdf;
  again.SetDataFilename(scene.imported);
  again.SetPDBFilename(scene.again);
  if (!ConvertTextToPdb(again, false, ui)) {
    std::fprintf(stderr, "the imported text does not export: %s\n",
                 ui.messages.empty() ? "" : ui.messages.back().text.c_str());
    std::abort();
  }
  if (WithoutClock(ReadWholeFile(scene.database)) != WithoutClock(ReadWholeFile(scene.again))) {
    std::fprintf(stderr, "the imported text exports to another database\n");
    std::abort();
  }
  return 0;
}
