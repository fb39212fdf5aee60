// Every file the program writes (database, definition, data file, pictures) is replaced
// whole or not at all: a write that fails midway leaves the old file byte for byte and no
// temporary file beside it, and a new file that fails leaves nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/conversion_runs.h"
#include "app/export_database.h"
#include "app/import_database.h"
#include "app/picture_file_names.h"
#include "app/sample_database.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"
#include "format/qm_xdf.h"
#include "format/text_data_file.h"
#include "model/qm_record.h"
#include "pdb/qlmt.h"
#include "support/failing_file_write.h"
#include "support/scripted_front_end.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::SampleDatabase;
using testing::TempFolder;
using testing::WriteBytes;

// The names in a folder, hidden temporary files included.
std::set<std::string> FolderListing(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class AtomicOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {}
};

struct Writer {
  const char* name;
  // Writes the program's output to `path` through `write`; raises a numbered error on
  // failure.
  std::function<void(const std::string& path, FileWriteStep& write)> write;
};

std::vector<Writer> Writers() {
  return {
      {"database", [](const std::string& path,
                      FileWriteStep& write) { SampleDatabase()->SaveDatabase(path, write); }},
      {"definition",
       [](const std::string& path, FileWriteStep& write) {
         qmXDF xdf;
         xdf.Filename = path;
         xdf.SetDataFilename("C:\\Palm\\Orders.txt");
         xdf.SetPDBFilename("C:\\Palm\\Orders.pdb");
         xdf.DatabaseName = "Orders";
         xdf.SetNumFields(2);
         xdf.SetFieldNames(1, "NAME");
         xdf.SetFieldNames(2, "SIGN");
         xdf.SetFieldTypes(2, 5);
         xdf.Save(write);
       }},
      {"data file",
       [](const std::string& path, FileWriteStep& write) {
         TextDataWriter writer{CodePage()};
         for (int line = 0; line < 20; ++line) {
           writer.WriteText("value " + std::to_string(line));
           writer.WriteText("second value");
           writer.EndLine();
         }
         writer.Save(path, write);
       }},
      {"picture",
       [](const std::string& path, FileWriteStep& write) {
         SavePictureFile(path, *testing::ColourPicture(), write);
       }},
  };
}

TEST_F(AtomicOutputTest, AWriteFailingAtAnyPointKeepsTheOldFileAndLeavesNoTemporaryFile) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    // The full output's length, to fail at its start, middle and last byte.
    std::int64_t length = 0;
    {
      TempFolder folder;
      writer.write(folder.File("probe"), SystemFileWrite());
      length = static_cast<std::int64_t>(ReadBytes(folder.File("probe")).size());
    }
    ASSERT_GT(length, 2);
    for (const std::int64_t after : {std::int64_t{0}, std::int64_t{1}, length / 2, length - 1}) {
      SCOPED_TRACE(after);
      TempFolder folder;
      const std::string path = folder.File("output");
      const std::string old = "the old file, which must survive\r\n";
      WriteBytes(path, old);
      testing::FailingFileWrite failing(static_cast<std::uint64_t>(after));
      try {
        writer.write(path, failing);
        ADD_FAILURE() << "the injected failure was not reported";
      } catch (const QmError& e) {
        EXPECT_EQ(e.Number(), err::kPathFileAccess);
      }
      EXPECT_EQ(ReadBytes(path), old);
      EXPECT_EQ(FolderListing(folder.Path()), std::set<std::string>{"output"});
    }
  }
}

TEST_F(AtomicOutputTest, ANewFileThatFailsLeavesNothing) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    TempFolder folder;
    testing::FailingFileWrite failing(1);
    EXPECT_THROW(writer.write(folder.File("new"), failing), QmError);
    EXPECT_TRUE(FolderListing(folder.Path()).empty());
  }
}

// The two runs end the same way: the failure is raised, and every file that was there
// before (data file, pictures, database) is as it was, with nothing added.
TEST_F(AtomicOutputTest, RunsThatFailWhileWritingKeepEveryOldFile) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("Notes.pdb"));
  qmXDF import;
  import.SetPDBFilename(folder.File("Notes.pdb"));
  import.SetDataFilename(folder.File("Notes.txt"));
  import = ImportDatabase(import, Settings{}).definition;  // the definition and the first files
  qmXDF export_xdf = import;
  export_xdf.SetPDBFilename(folder.File("Again.pdb"));
  WriteBytes(folder.File("Again.pdb"), "old database");

  const std::set<std::string> before = FolderListing(folder.Path());
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : before) contents.emplace_back(name, ReadBytes(folder.File(name)));
  ASSERT_GE(before.size(), 4u);  // database, data file, pictures, old export

  const struct {
    const char* name;
    std::function<void(FileWriteStep&)> run;
  } runs[] = {
      {"import",
       [&](FileWriteStep& write) {
         ImportOptions options;
         options.write = &write;
         ImportDatabase(import, Settings{}, options);
       }},
      {"export",
       [&](FileWriteStep& write) {
         ExportOptions options;
         options.write = &write;
         ExportDatabase(export_xdf, Settings{}, options);
       }},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    for (const std::int64_t after : {0, 5, 60}) {
      SCOPED_TRACE(after);
      testing::FailingFileWrite failing(static_cast<std::uint64_t>(after));
      try {
        r.run(failing);
        ADD_FAILURE() << "the injected failure was not reported";
      } catch (const QmError& e) {
        EXPECT_EQ(e.Number(), err::kPathFileAccess);
      }
      EXPECT_EQ(FolderListing(folder.Path()), before);
      for (const auto& [name, bytes] : contents)
        EXPECT_EQ(ReadBytes(folder.File(name)), bytes) << name;
    }
  }
}

// Through the window's and the command line's runs a file that cannot be written is
// reported in the run's error box, and nothing is left of it.
TEST_F(AtomicOutputTest, RunsThatCannotWriteTheirFileShowTheErrorBox) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("Notes.pdb"));
  qmXDF import;
  import.SetPDBFilename(folder.File("Notes.pdb"));
  import.SetDataFilename(folder.File("Notes.txt"));
  import = ImportDatabase(import, Settings{}).definition;
  qmXDF import_elsewhere = import;
  import_elsewhere.SetDataFilename(folder.File("no such folder/Notes.txt"));
  qmXDF export_elsewhere = import;
  export_elsewhere.SetPDBFilename(folder.File("no such folder/Notes.pdb"));
  const std::set<std::string> before = FolderListing(folder.Path());

  const struct {
    const char* name;
    std::function<bool(FrontEnd&)> run;
  } runs[] = {
      {"import", [&](FrontEnd& ui) { return ConvertPdbToText(import_elsewhere, false, ui); }},
      {"export", [&](FrontEnd& ui) { return ConvertTextToPdb(export_elsewhere, false, ui); }},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    ScriptedFrontEnd ui;
    EXPECT_FALSE(r.run(ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Unexpected Import Error!");
    EXPECT_NE(ui.messages[0].text.find("(75)"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(FolderListing(folder.Path()), before);
  }
}

// The system's write, counting the bytes that pass; several threads may write at once.
class CountingFileWrite final : public FileWriteStep {
 public:
  int Write(int fd, std::uint64_t offset, std::string_view bytes) override {
    bytes_ += bytes.size();
    return SystemFileWrite().Write(fd, offset, bytes);
  }
  std::uint64_t Bytes() const { return bytes_; }

 private:
  std::atomic<std::uint64_t> bytes_{0};
};

// A batch hands its step to every file of every job, on every thread: the data files, the
// pictures and the definitions.
TEST_F(AtomicOutputTest, ABatchWritesEveryFileThroughTheStepItIsGiven) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("One.pdb"));
  SampleDatabase()->SaveDatabase(folder.File("Two.pdb"));
  BatchOptions batch;
  batch.inputs = {folder.File("One.pdb"), folder.File("Two.pdb")};
  batch.jobs = 2;
  batch.save_definition = true;

  {
    SCOPED_TRACE("counting");
    CountingFileWrite counting;
    batch.output_folder = folder.File("counted");
    batch.write = &counting;
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(batch, Settings{}, out, err), 0) << out.str() << err.str();
    std::uint64_t written = 0;
    std::set<std::string> names = FolderListing(batch.output_folder);
    for (const std::string& name : names) {
      written += std::filesystem::file_size(JoinPath(batch.output_folder, name));
    }
    EXPECT_TRUE(names.contains("One.xdf") && names.contains("Two.txt")) << names.size();
    EXPECT_GT(names.size(), 4u);  // pictures too
    EXPECT_EQ(counting.Bytes(), written);
  }
  {
    SCOPED_TRACE("failing");
    testing::FailingFileWrite failing(0);
    batch.output_folder = folder.File("failed");
    batch.write = &failing;
    std::ostringstream out, err;
    EXPECT_EQ(RunBatch(batch, Settings{}, out, err), 1);
    const std::string lines = out.str();
    std::size_t failed_files = 0;
    for (std::size_t at = lines.find("failed: Error: "); at != std::string::npos;
         at = lines.find("failed: Error: ", at + 1)) {
      ++failed_files;
      EXPECT_EQ(lines.compare(lines.find('\n', at) - 4, 4, "(75)"), 0) << lines;
    }
    EXPECT_EQ(failed_files, 2u) << lines;
    EXPECT_TRUE(FolderListing(batch.output_folder).empty());
  }
}

// The data file is written while the records are, so a run that fails late has already
// written much of it: that part goes, and the old data file stays. A database that cannot
// be read starts no data file at all.
TEST_F(AtomicOutputTest, AnImportFailingLateOrNotStartingLeavesNoPartOfItsDataFile) {
  TempFolder folder;
  constexpr int kRecords = 3000;
  {
    QLMT qlmt;
    std::unique_ptr<qmDatabase> db = qlmt.NewDatabase();
    db->SetName("Long");
    db->SetCreator("QMte");
    for (int i = 1; i <= kRecords; ++i) {
      auto record = std::make_shared<qmRecord>();
      testing::AddValue(*record, "Note", kAlphaNumeric,
                        Variant("record " + std::to_string(i) + std::string(300, '.')));
      if (i == kRecords) {
        testing::AddValue(*record, "Pict", kDINK, Variant(testing::ColourPicture()))->Depth = 8;
      }
      db->Records.AddRecord(record);
    }
    db->SaveDatabase(folder.File("Long.pdb"));
  }
  // The last record's picture cannot be saved: a folder holds its name.
  const std::string data = folder.File("Long.txt");
  const std::string picture =
      PictureFilePath(data, DistinctPictureNames({"Note", "Pict"})[1], kRecords);
  std::filesystem::create_directory(picture);
  const std::string old = "the old data file\r\n";
  WriteBytes(data, old);
  const std::set<std::string> before = FolderListing(folder.Path());

  const struct {
    const char* name;
    std::string pdb;
  } cases[] = {{"picture fails", folder.File("Long.pdb")},
               {"database missing", folder.File("Missing.pdb")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmXDF import;
    import.SetPDBFilename(c.pdb);
    import.SetDataFilename(data);
    ScriptedFrontEnd ui;
    EXPECT_FALSE(ConvertPdbToText(import, false, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(data), old);
    EXPECT_EQ(FolderListing(folder.Path()), before);
  }

  // The same run without the obstacle writes the whole file.
  std::filesystem::remove(picture);
  qmXDF import;
  import.SetPDBFilename(folder.File("Long.pdb"));
  import.SetDataFilename(data);
  ScriptedFrontEnd ui;
  ASSERT_TRUE(ConvertPdbToText(import, false, ui));
  const std::string text = ReadBytes(data);
  EXPECT_GT(text.size(), 3 * TextDataWriter::kStreamPieceBytes);
  EXPECT_EQ(text.substr(text.size() - picture.size() - 4), "\"" + picture + "\"\r\n");
}

}  // namespace
}  // namespace quillmate
