// Runs the built program from the command line and checks the files it leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sample_database.h"
#include "bitmap/picture_file.h"
#include "format/qm_xdf.h"
#include "pdb/qlmt.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::SampleDatabase;
using testing::TempFolder;
using testing::WriteBytes;

// Every record's fields by name (pictures by pixels), in a form to compare databases by.
std::vector<std::vector<testing::FieldValue>> ContentsOf(const std::string& path) {
  QLMT qlmt;
  // The opened database is used only within this statement, so the returned values must stand on
  // their own once it is gone.
  return testing::Contents(*qlmt.OpenDatabase(path), true);
}

// `base` is what stands before the field name in the picture names: "sample" for
// sample-Pic_-00001.bmp, or a full path when the database was given by one.
std::string ExpectedText(const std::string& base) {
  return testing::SampleText(base);
}

// The definition of the sample's columns, for the export back.
void SaveSampleDefinition(const std::string& path, const std::string& data,
                          const std::string& pdb) {
  qmXDF xdf;
  xdf.Filename = path;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(pdb);
  xdf.DatabaseName = "Sample Notes";
  xdf.DataType = "DATA";
  xdf.CreatorID = "QMte";
  // The order carries meaning: a name's place in this list, counted from 0, becomes its type code
  // below. Moving "Pic" from sixth place would take the picture code 5 away from it.
  const std::vector<std::string> names = {"Note", "Done", "Day", "At", "Icon", "Pic", "Alrm"};
  // The count comes before the names and types, and the loop below takes its bound from it.
  xdf.SetNumFields(static_cast<std::int16_t>(names.size()));
  for (int j = 1; j <= xdf.NumFields(); ++j) {
    // Fields count from 1 and the vector from 0, so field 6 takes names[5], "Pic", and type 5.
    xdf.SetFieldNames(j, names[static_cast<std::size_t>(j - 1)]);
    xdf.SetFieldTypes(j, static_cast<std::int16_t>(j - 1));
  }
  xdf.Save();
}

// A round trip: the export reads the very text and pictures the import wrote, so an error in
// either direction shows up as a difference between the two databases.
TEST(CommandLine, ImportWritesTheSiblingTextFileAndExportGivesTheDatabaseBack) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));

  const RunResult imported = RunProgram(folder, {"-i", "sample.pdb"});
  EXPECT_EQ(imported.exit_code, 0) << imported.err;
  // Success must also be silent, so a warning on standard error fails the test even when the
  // status is 0.
  EXPECT_EQ(imported.err, "");
  // A bare file name keeps the data file and its pictures in the current folder.
  EXPECT_EQ(ReadBytes(folder.File("sample.txt")), ExpectedText("sample"));
  // The three-letter field name "Pic" appears as "Pic_" in the file name, followed by a number of
  // five digits. Pixels are compared, not bytes, so the way the picture file is encoded does not
  // matter.
  EXPECT_EQ(LoadPictureFile(folder.File("sample-Pic_-00001.bmp"))->Pixels(),
            testing::BlackAndWhitePicture()->Pixels());
  EXPECT_EQ(LoadPictureFile(folder.File("sample-Pic_-00002.bmp"))->Pixels(),
            testing::ColourPicture()->Pixels());

  // The export goes to again.pdb and not back to sample.pdb, which must stay as it was for the
  // comparison at the end.
  SaveSampleDefinition(folder.File("sample.xdf"), "sample.txt", "again.pdb");
  const RunResult exported = RunProgram(folder, {"-e", "sample.xdf"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(ContentsOf(folder.File("again.pdb")), ContentsOf(folder.File("sample.pdb")));
}

TEST(CommandLine, LargeBlackAndWhitePicturesGoBackAtOneBit) {
  // 300 x 200 pixels fit a field at 1 bit (7,516 bytes) but not at 8 (60,016): a picture the
  // program imported from a 1-bit field must export back. A colour picture that fits at 8
  // bits stays at 8.
  TempFolder folder;
  QLMT qlmt;
  std::unique_ptr<qmDatabase> db = qlmt.NewDatabase();
  db->SetName("Signatures");
  db->SetCreator("QMsg");
  db->DataType = "DATA";
  // The order matters for the end of the test: record 1 is the large picture at 1 bit, record 2
  // the colour picture at 8.
  for (const auto& [picture, depth] :
       {std::pair{testing::PatternPicture(300, 200, {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}), 1},
        std::pair{testing::ColourPicture(), 8}}) {
    auto record = std::make_shared<qmRecord>();
    // AddValue gives back the new field, so its depth can be set in the same statement.
    testing::AddValue(*record, "Sign", kDINK, Variant(picture))->Depth =
        static_cast<std::int16_t>(depth);
    db->Records.AddRecord(record);
  }
  db->SaveDatabase(folder.File("signs.pdb"));

  const RunResult imported = RunProgram(folder, {"-i", "signs.pdb"});
  // A fatal check, because the export below has nothing to read if the import failed.
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  qmXDF xdf;
  xdf.Filename = folder.File("signs.xdf");
  // The import was given no name for its text, so this must be the one it derives from signs.pdb.
  xdf.SetDataFilename("signs.txt");
  xdf.SetPDBFilename("again.pdb");
  xdf.DatabaseName = "Signatures";
  xdf.DataType = "DATA";
  xdf.CreatorID = "QMsg";
  xdf.SetNumFields(1);
  xdf.SetFieldNames(1, "Sign");
  xdf.SetFieldTypes(1, kDINK);
  xdf.Save();
  const RunResult exported = RunProgram(folder, {"-e", "signs.xdf"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  // ContentsOf compares pictures by their pixels, so the depths are checked separately below.
  EXPECT_EQ(ContentsOf(folder.File("again.pdb")), ContentsOf(folder.File("signs.pdb")));

  QLMT reader;
  const auto again = reader.OpenDatabase(folder.File("again.pdb"));
  // Fatal as well, since both records are about to be fetched by number.
  ASSERT_EQ(again->Records.Count(), 2);
  // A number in the Variant picks a record by position, counted from 1; a text picks a field by
  // name.
  EXPECT_EQ(again->Records.Item(Variant(std::int32_t{1}))->Fields.Item(Variant("Sign"))->Depth, 1);
  EXPECT_EQ(again->Records.Item(Variant(std::int32_t{2}))->Fields.Item(Variant("Sign"))->Depth, 8);
}

// The base name ends at the first dot, so My.Data.pdb gives My.txt and not My.Data.txt. The
// extension and the switch are accepted in upper case too, and the base keeps its own case.
TEST(CommandLine, ImportNamesTheDataFileAfterTheDatabase) {
  struct Case {
    std::string database;
    std::vector<std::string> args;  // {} for "-i <full path>"
    std::string data_file;
    // The pictures are named as the database was: with its folder when a full path was given, bare
    // when a bare name was.
    std::string picture_base;  // as written in the data file
  };
  TempFolder folder;
  const std::vector<Case> cases = {
      {"My.Data.pdb", {}, "My.txt", folder.File("My")},
      {"CAPS.PDB", {}, "CAPS.txt", folder.File("CAPS")},
      {"upper.Pdb", {"-I", "upper.Pdb"}, "upper.txt", "upper"},
  };
  for (const auto& c : cases) {
    SampleDatabase()->SaveDatabase(folder.File(c.database));
    const std::vector<std::string> args =
        c.args.empty() ? std::vector<std::string>{"-i", folder.File(c.database)} : c.args;
    const RunResult run = RunProgram(folder, args);
    EXPECT_EQ(run.exit_code, 0) << c.database << ": " << run.err;
    EXPECT_EQ(ReadBytes(folder.File(c.data_file)), ExpectedText(c.picture_base)) << c.database;
  }
}

// On import the definition's database is the source and its data file the target, the reverse of
// an export. Just two of the sample's columns are asked for, in another order than the database
// has them, and the text must follow the definition.
TEST(CommandLine, ImportWithADefinitionWritesItsColumns) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));
  qmXDF xdf;
  xdf.Filename = folder.File("cols.xdf");
  xdf.SetDataFilename("cols.csv");
  xdf.SetPDBFilename("sample.pdb");
  xdf.SetNumFields(2);
  xdf.SetFieldNames(1, "Icon");
  xdf.SetFieldTypes(1, 4);
  // No type is set for this column, so it keeps the one it has after SetNumFields.
  xdf.SetFieldNames(2, "Note");
  xdf.Save();
  const RunResult run = RunProgram(folder, {"-i", "cols.xdf"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Inside a value a quote becomes \q and a line break becomes \r\n spelled out, which keeps each
  // record on one line. The backslash of C:\temp stays single, and the third record, with no Icon
  // value, gives an empty one.
  EXPECT_EQ(ReadBytes(folder.File("cols.csv")),
            "\"7\",\"He said \\qhi\\q, then\\r\\nleft\"\r\n\"-2\",\"second\"\r\n"
            "\"\",\"C:\\temp, a path\"\r\n");
}

TEST(CommandLine, EveryFailureIsReportedExitsOneAndKeepsExistingFiles) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string expected_in_stderr;
  };
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));
  // Shorter than the 78 bytes of a database header.
  WriteBytes(folder.File("garbage.pdb"), "this is no Palm database at all, not even close....");
  WriteBytes(folder.File("short.txt"), "\"a\",\"b\"\r\n\"c\"\r\n");
  // Stops before the creator and the field count, so reading it runs into the end of the file.
  WriteBytes(folder.File("broken.xdf"), "\"short.txt\"\r\n\"out.pdb\"\r\n\"Db\",\"DATA\"");
  {
    qmXDF xdf;
    xdf.Filename = folder.File("short.xdf");
    xdf.SetDataFilename("short.txt");
    xdf.SetPDBFilename("out.pdb");
    xdf.SetNumFields(2);
    xdf.SetFieldNames(1, "A");
    xdf.SetFieldNames(2, "B");
    xdf.Save();
    qmXDF empty;
    empty.Filename = folder.File("nofields.xdf");
    empty.SetDataFilename("short.txt");
    empty.SetPDBFilename("out.pdb");
    empty.Save();
    // The source database is good and just the target folder is missing, so this case fails on
    // writing and not on reading.
    qmXDF to_missing_folder;
    to_missing_folder.Filename = folder.File("badout.xdf");
    to_missing_folder.SetDataFilename("nowhere/sample.txt");
    to_missing_folder.SetPDBFilename("sample.pdb");
    to_missing_folder.Save();
  }
  const std::vector<Case> cases = {
      {"missing database", {"-i", "missing.pdb"}, "Unexpected Import Error!"},
      {"garbage database", {"-i", "garbage.pdb"}, "Unexpected Import Error!"},
      {"data folder missing", {"-i", "badout.xdf"}, "Unexpected Import Error!"},
      {"missing definition on export", {"-e", "missing.xdf"}, "53"},
      {"missing definition on import", {"-i", "missing.xdf"}, "53"},
      {"broken definition", {"-e", "broken.xdf"}, "62"},
      {"data file one value short", {"-e", "short.xdf"}, "Error in Line 2"},
      {"definition without fields", {"-e", "nofields.xdf"}, "Error in Line 0"},
  };
  const std::vector<std::string> outputs = {"missing.txt", "garbage.txt", "out.pdb"};
  for (const auto& c : cases) {
    // Written again before each case, since the cases share one folder. Each text holds its own
    // file name, so mixed-up contents would show too.
    for (const auto& name : outputs) WriteBytes(folder.File(name), "keep " + name);
    const RunResult run = RunProgram(folder, c.args);
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_NE(run.err.find(c.expected_in_stderr), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name;
    for (const auto& name : outputs) {
      EXPECT_EQ(ReadBytes(folder.File(name)), "keep " + name) << c.name << ": " << name;
    }
  }
  EXPECT_FALSE(OrdinaryFileExists(folder.File("nowhere")));
}

// The bundled example: its database imports to the text the README shows, and its
// definition, text and pictures export to a database with the same contents.
TEST(CommandLine, TheBundledExampleConvertsBothWays) {
  // The examples folder is found two levels above the fixtures folder.
  const std::filesystem::path examples =
      std::filesystem::path(QM_FIXTURES_DIR).parent_path().parent_path() / "examples";
  TempFolder folder;
  // The program runs on a copy, so its output stays out of the source tree. The copy is recursive
  // to bring the pictures subfolder along.
  std::filesystem::copy(examples, folder.Path(), std::filesystem::copy_options::recursive);
  // Moves the bundled database out of the way: the export writes notes.pdb, and without the new
  // name it would replace the file it is compared with.
  std::filesystem::rename(folder.File("notes.pdb"), folder.File("bundled.pdb"));

  const RunResult exported = RunProgram(folder, {"-e", "notes.xdf"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(ContentsOf(folder.File("notes.pdb")), ContentsOf(folder.File("bundled.pdb")));

  const RunResult imported = RunProgram(folder, {"-i", "bundled.pdb"});
  EXPECT_EQ(imported.exit_code, 0) << imported.err;
  // "Pict" fills all four letters, so no underscore appears in these names. The last record has no
  // picture and gets an empty value in that column.
  EXPECT_EQ(ReadBytes(folder.File("bundled.txt")),
            "\"Buy paper, pens \\qand\\q ink\",\"TRUE\",\"3/14/2024\",\"9:30:00 AM\",\"3\","
            "\"bundled-Pict-00001.bmp\",\"3/13/2024 6:00:00 PM\"\r\n"
            "\"Call Sam\\r\\nabout the trip\",\"\",\"4/1/2024\",\"2:15:00 PM\",\"\","
            "\"bundled-Pict-00002.bmp\",\"\"\r\n"
            "\"Pack\",\"TRUE\",\"\",\"\",\"12\",\"bundled-Pict-00003.bmp\","
            "\"5/20/2024 7:45:00 AM\"\r\n"
            "\"No picture here\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
  // The imported pictures are held against the drawings the example was made from, which ties the
  // database to its source files and not just to the exported copy.
  EXPECT_EQ(LoadPictureFile(folder.File("bundled-Pict-00001.bmp"))->Pixels(),
            LoadPictureFile(folder.File("pictures/smiley.bmp"))->Pixels());
  EXPECT_EQ(LoadPictureFile(folder.File("bundled-Pict-00003.bmp"))->Pixels(),
            LoadPictureFile(folder.File("pictures/flag.bmp"))->Pixels());
}

}  // namespace
}  // namespace quillmate
