// A text data file of any shape, fed to the export run with a definition of every field
// type, must give a database that reads back or a reported failure; never a crash, and
// never a half-written database.
#include <unistd.h>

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
  qmXDF xdf;

  Scene() {
    folder = "/tmp/qm_export_fuzz_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(kPictureFolder);
    data_file = folder + "/data.txt";
    database = folder + "/out.pdb";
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
  return 0;
}
