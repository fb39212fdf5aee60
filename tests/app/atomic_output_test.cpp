// Every file the program writes (database, definition, data file, pictures) is replaced
// whole or not at all: a write that fails midway leaves the old file byte for byte and no
// temporary file beside it, and a new file that fails leaves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/conversion_runs.h"
#include "app/picture_file_names.h"
#include "app/sample_database.h"
#include "app/scratch_folder.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"
#include "format/qm_xdf.h"
#include "format/text_data_file.h"
#include "model/qm_record.h"
#include "pdb/qlmt.h"
#include "util/error.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::SampleDatabase;
using testing::ScratchFolder;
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
  void SetUp() override {
    SetRegional(RegionalSettings{});
    LoadPalmPalette();
  }
  void TearDown() override { SetWriteFaultForTesting(-1); }
};

struct Writer {
  const char* name;
  // Writes the program's output to `path`; raises a numbered error on failure.
  std::function<void(const std::string& path)> write;
};

std::vector<Writer> Writers() {
  return {
      {"database", [](const std::string& path) { SampleDatabase()->SaveDatabase(path); }},
      {"definition",
       [](const std::string& path) {
         qmXDF xdf;
         xdf.Filename = path;
         xdf.SetDataFilename("C:\\Palm\\Orders.txt");
         xdf.SetPDBFilename("C:\\Palm\\Orders.pdb");
         xdf.DatabaseName = "Orders";
         xdf.SetNumFields(2);
         xdf.SetFieldNames(1, "NAME");
         xdf.SetFieldNames(2, "SIGN");
         xdf.SetFieldTypes(2, 5);
         xdf.Save();
       }},
      {"data file",
       [](const std::string& path) {
         TextDataWriter writer;
         for (int line = 0; line < 20; ++line) {
           writer.WriteText("value " + std::to_string(line));
           writer.WriteText("second value");
           writer.EndLine();
         }
         writer.Save(path);
       }},
      {"picture",
       [](const std::string& path) { SavePictureFile(path, *testing::ColourPicture()); }},
  };
}

TEST_F(AtomicOutputTest, AWriteFailingAtAnyPointKeepsTheOldFileAndLeavesNoTemporaryFile) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    // The full output's length, to fail at its start, middle and last byte.
    std::int64_t length = 0;
    {
      ScratchFolder folder;
      writer.write(folder.File("probe"));
      length = static_cast<std::int64_t>(ReadBytes(folder.File("probe")).size());
    }
    ASSERT_GT(length, 2);
    for (const std::int64_t after : {std::int64_t{0}, std::int64_t{1}, length / 2, length - 1}) {
      SCOPED_TRACE(after);
      ScratchFolder folder;
      const std::string path = folder.File("output");
      const std::string old = "the old file, which must survive\r\n";
      WriteBytes(path, old);
      SetWriteFaultForTesting(after);
      try {
        writer.write(path);
        ADD_FAILURE() << "the injected failure was not reported";
      } catch (const QmError& e) {
        EXPECT_EQ(e.Number(), err::kPathFileAccess);
      }
      SetWriteFaultForTesting(-1);
      EXPECT_EQ(ReadBytes(path), old);
      EXPECT_EQ(FolderListing(folder.Path()), std::set<std::string>{"output"});
    }
  }
}

TEST_F(AtomicOutputTest, ANewFileThatFailsLeavesNothing) {
  for (const Writer& writer : Writers()) {
    SCOPED_TRACE(writer.name);
    ScratchFolder folder;
    SetWriteFaultForTesting(1);
    EXPECT_THROW(writer.write(folder.File("new")), QmError);
    SetWriteFaultForTesting(-1);
    EXPECT_TRUE(FolderListing(folder.Path()).empty());
  }
}

// The two runs end the same way: the failure is reported, and every file that was there
// before (data file, pictures, database) is as it was, with nothing added.
TEST_F(AtomicOutputTest, RunsThatFailWhileWritingKeepEveryOldFile) {
  ScratchFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("Notes.pdb"));
  qmXDF import;
  import.SetPDBFilename(folder.File("Notes.pdb"));
  import.SetDataFilename(folder.File("Notes.txt"));
  {
    ScriptedUserInterface ui;
    ScopedUi scoped(ui);
    ASSERT_TRUE(
        ConvertPdbToText(import, ProcessSettings(), false));  // the definition and the first files
  }
  qmXDF export_xdf = import;
  export_xdf.SetPDBFilename(folder.File("Again.pdb"));
  WriteBytes(folder.File("Again.pdb"), "old database");

  const std::set<std::string> before = FolderListing(folder.Path());
  std::vector<std::pair<std::string, std::string>> contents;
  for (const std::string& name : before) contents.emplace_back(name, ReadBytes(folder.File(name)));
  ASSERT_GE(before.size(), 4u);  // database, data file, pictures, old export

  const struct {
    const char* name;
    std::function<bool()> run;
  } runs[] = {
      {"import", [&] { return ConvertPdbToText(import, ProcessSettings(), false); }},
      {"export", [&] { return ConvertTextToPdb(export_xdf, ProcessSettings(), false); }},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    for (const std::int64_t after : {0, 5, 60}) {
      SCOPED_TRACE(after);
      ScriptedUserInterface ui;
      ScopedUi scoped(ui);
      SetWriteFaultForTesting(after);
      const bool converted = r.run();
      SetWriteFaultForTesting(-1);
      EXPECT_FALSE(converted);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].title, "Unexpected Import Error!");
      EXPECT_NE(ui.messages[0].text.find("(75)"), std::string::npos) << ui.messages[0].text;
      EXPECT_EQ(FolderListing(folder.Path()), before);
      for (const auto& [name, bytes] : contents)
        EXPECT_EQ(ReadBytes(folder.File(name)), bytes) << name;
    }
  }
}

// The data file is written while the records are, so a run that fails late has already
// written much of it: that part goes, and the old data file stays. A database that cannot
// be read starts no data file at all.
TEST_F(AtomicOutputTest, AnImportFailingLateOrNotStartingLeavesNoPartOfItsDataFile) {
  ScratchFolder folder;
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
    ScriptedUserInterface ui;
    ScopedUi scoped(ui);
    EXPECT_FALSE(ConvertPdbToText(import, ProcessSettings(), false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(data), old);
    EXPECT_EQ(FolderListing(folder.Path()), before);
  }

  // The same run without the obstacle writes the whole file.
  std::filesystem::remove(picture);
  qmXDF import;
  import.SetPDBFilename(folder.File("Long.pdb"));
  import.SetDataFilename(data);
  ScriptedUserInterface ui;
  ScopedUi scoped(ui);
  ASSERT_TRUE(ConvertPdbToText(import, ProcessSettings(), false));
  const std::string text = ReadBytes(data);
  EXPECT_GT(text.size(), 3 * TextDataWriter::kStreamPieceBytes);
  EXPECT_EQ(text.substr(text.size() - picture.size() - 4), "\"" + picture + "\"\r\n");
}

}  // namespace
}  // namespace quillmate
