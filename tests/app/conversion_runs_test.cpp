/*
 * Runs both conversions, Palm database to text and text to Palm database, on real files in a
 * temporary folder. Each test builds its input, runs one or both conversions, and then checks the
 * files written, the definition, and the messages, status lines and cursor changes that the
 * scripted front end recorded. The failing runs are also checked for what they leave behind: an
 * old output file keeps its bytes, and an output that was not there is not created. What the front
 * end records adds up within a test, so tests that look at several failures empty the message list
 * between runs.
 */
#include "app/conversion_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/import_database.h"
#include "app/sample_database.h"
#include "bitmap/picture_file.h"
#include "pdb/qlmt.h"
#include "support/scripted_front_end.h"
#include "support/temp_folder.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace quillmate {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::SampleDatabase;
using testing::TempFolder;
using testing::WriteBytes;

// The test framework builds a new fixture for each test, so the folder and the recorded front-end
// calls start fresh every time. Within one test they are shared by all its runs.
class ConversionRunTest : public ::testing::Test {
 protected:
  // Saves under a fixed name, so a second call in the same test writes to the same path rather
  // than adding another file.
  std::string SavedSample() {
    const std::string path = folder_.File("sample.pdb");
    SampleDatabase()->SaveDatabase(path);
    return path;
  }

  // The flag is cleared after both setters, so when a test later finds IsChanged true, the import
  // set it and not this preparation.
  qmXDF ImportDefinition(const std::string& pdb, const std::string& data) {
    qmXDF xdf;
    xdf.SetPDBFilename(pdb);
    xdf.SetDataFilename(data);
    xdf.IsChanged = false;
    return xdf;
  }

  // The reader is a local that is gone once this returns; the caller owns the database and goes on
  // using it without the reader.
  std::unique_ptr<qmDatabase> Open(const std::string& path) {
    QLMT qlmt;
    return qlmt.OpenDatabase(path);
  }

  TempFolder folder_;
  ScriptedFrontEnd ui_;
};

// Passes the data file's path without its extension, because the picture files named inside the
// expected text start with that stem: data.txt goes with data-Pic_-00001.bmp.
std::string ExpectedSampleText(const std::string& folder) {
  return testing::SampleText((std::filesystem::path(folder) / "data").string());
}

TEST_F(ConversionRunTest, ImportWritesEveryTypeAndFillsTheDefinition) {
  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(SavedSample(), data);

  // The second argument asks for progress. With false a successful run shows no message, which the
  // next check relies on.
  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(ReadBytes(data), ExpectedSampleText(folder_.Path()));

  // The definition came in without columns, so the import had to fill it in from the database, and
  // that counts as a change the user may want to save.
  EXPECT_TRUE(xdf.IsChanged);
  EXPECT_EQ(xdf.DatabaseName, "Sample Notes");
  EXPECT_EQ(xdf.CreatorID, "QMte");
  EXPECT_EQ(xdf.DataType, "DATA");
  // Names read from a database keep the zero characters that pad them to four. The s suffix is
  // needed here: a plain literal would end at its first zero character and compare as "Day"
  // instead of "Day\0".
  const std::vector<std::string> names = {"Note", "Done",   "Day\0"s, "At\0\0"s,
                                          "Icon", "Pic\0"s, "Alrm"};
  const std::vector<int> types = {0, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(xdf.NumFields(), 7);
  // The definition counts its columns from 1 and the vectors count from 0, hence the j - 1.
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(xdf.FieldNames(j), names[j - 1]) << j;
    EXPECT_EQ(xdf.FieldTypes(j), types[j - 1]) << j;
  }

  // The pictures are bitmap files with the database's pixels.
  const PicturePtr one = LoadPictureFile(folder_.File("data-Pic_-00001.bmp"));
  const PicturePtr two = LoadPictureFile(folder_.File("data-Pic_-00002.bmp"));
  EXPECT_EQ(one->Pixels(), testing::BlackAndWhitePicture()->Pixels());
  EXPECT_EQ(two->Pixels(), testing::ColourPicture()->Pixels());
}

TEST_F(ConversionRunTest, TheImportReturnsTheDefinitionItFilledAndLeavesTheGivenOneAlone) {
  const qmXDF given = ImportDefinition(SavedSample(), folder_.File("data.txt"));
  // The caller's definition is const here, so the filled-in columns can only come back through the
  // outcome.
  const ImportOutcome outcome = ImportDatabase(given, Settings{});
  EXPECT_EQ(given.NumFields(), 0);
  EXPECT_FALSE(given.IsChanged);
  EXPECT_EQ(outcome.definition.NumFields(), 7);
  EXPECT_EQ(outcome.definition.DatabaseName, "Sample Notes");
  EXPECT_TRUE(outcome.definition.IsChanged);

  // A failed run fills nothing in the caller's definition either.
  qmXDF failing = ImportDefinition(folder_.File("missing.pdb"), folder_.File("data.txt"));
  EXPECT_FALSE(ConvertPdbToText(failing, false, ui_));
  EXPECT_EQ(failing.NumFields(), 0);
  EXPECT_FALSE(failing.IsChanged);
}

TEST_F(ConversionRunTest, ImportWithProgressReportsEachStepAndTheCount) {
  const std::string pdb = SavedSample();
  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(pdb, data);

  ASSERT_TRUE(ConvertPdbToText(xdf, true, ui_));
  // Status lines name files without their folder, while the closing message below gives full
  // paths.
  EXPECT_EQ(ui_.status_lines,
            (std::vector<std::string>{"Reading Palm Database: sample.pdb", "Writing data: data.txt",
                                      "Data File Created: data.txt"}));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Palm Database '" + pdb + "' sucessfully converted.\r3 records " +
                                      "imported into '" + data + "'.");
  EXPECT_EQ(ui_.messages[0].icon, MsgIcon::kInformation);
  EXPECT_EQ(ui_.messages[0].title, kAppTitle);
  // The wait cursor is shown first and taken away last.
  ASSERT_FALSE(ui_.cursor_changes.empty());
  EXPECT_TRUE(ui_.cursor_changes.front());
  EXPECT_FALSE(ui_.cursor_changes.back());
}

// When the definition already has columns, they decide which fields are written and in what order.
// The types still come from the database.
TEST_F(ConversionRunTest, ImportFollowsTheDefinitionsColumnsNotItsTypes) {
  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(SavedSample(), data);
  xdf.SetNumFields(3);
  xdf.SetFieldNames(1, "Icon");
  xdf.SetFieldNames(2, "None");  // the database has no such field
  xdf.SetFieldNames(3, "Pic");   // a picture, whatever type the definition says
  xdf.SetFieldTypes(3, 0);
  // Cleared after the setters, so the later check that the flag is still false shows that an
  // import following given columns does not touch it.
  xdf.IsChanged = false;

  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_));
  EXPECT_FALSE(xdf.IsChanged);
  // Record 1 has Icon 7 and record 2 has Icon -2, each with a picture. Record 3 has neither field
  // but still gives a row, with an empty value for each column. The name "Pic" finds the field
  // stored as "Pic\0", and the unknown "None" is empty throughout instead of failing the run.
  EXPECT_EQ(ReadBytes(data), "\"7\",\"\",\"" + folder_.File("data-Pic_-00001.bmp") + "\"\r\n" +
                                 "\"-2\",\"\",\"" + folder_.File("data-Pic_-00002.bmp") + "\"\r\n" +
                                 "\"\",\"\",\"\"\r\n");
}

TEST_F(ConversionRunTest, ImportOfADatabaseWithoutFieldsWritesAnEmptyFile) {
  const std::string pdb = folder_.File("empty.pdb");
  QLMT().NewDatabase()->SaveDatabase(pdb);
  const std::string data = folder_.File("data.txt");
  // Old content makes the difference visible between writing an empty file and writing nothing:
  // only the former turns "old" into an empty file.
  WriteBytes(data, "old");
  qmXDF xdf = ImportDefinition(pdb, data);
  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_));
  EXPECT_EQ(ReadBytes(data), "");
}

TEST_F(ConversionRunTest, ImportFailureShowsTheErrorAndKeepsTheOldDataFile) {
  struct Case {
    const char* name;
    std::string pdb;
    std::string data;
    // The error number expected in parentheses in the message text.
    int number;
  };
  const std::string good = SavedSample();
  const std::string garbage = folder_.File("garbage.pdb");
  WriteBytes(garbage, "not a database");
  const std::string data = folder_.File("data.txt");
  const std::vector<Case> cases = {
      {"missing database", folder_.File("missing.pdb"), data, 1},  // the reader's own number
      {"picture folder missing", good, folder_.File("no such folder/data.txt"), 75},
  };
  for (const auto& c : cases) {
    // Both the file and the message list are reset for each case, so a failure in one case cannot
    // hide or imitate one in the next.
    WriteBytes(data, "previous data");
    ui_.messages.clear();
    qmXDF xdf = ImportDefinition(c.pdb, c.data);
    EXPECT_FALSE(ConvertPdbToText(xdf, false, ui_)) << c.name;
    EXPECT_TRUE(ui_.status_lines.empty()) << c.name;
    ASSERT_EQ(ui_.messages.size(), 1u) << c.name;
    const auto& box = ui_.messages[0];
    EXPECT_EQ(box.title, "Unexpected Import Error!") << c.name;
    EXPECT_EQ(box.icon, MsgIcon::kStop) << c.name;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // how the text begins.
    EXPECT_EQ(box.text.rfind("Error: ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(" (" + std::to_string(c.number) + ")"), std::string::npos) << box.text;
    EXPECT_EQ(ReadBytes(data), "previous data") << c.name;
  }

  // An unreadable database is reported the same way.
  ui_.messages.clear();
  qmXDF xdf = ImportDefinition(garbage, data);
  EXPECT_FALSE(ConvertPdbToText(xdf, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("Error: ", 0), 0u);
  EXPECT_EQ(ReadBytes(data), "previous data");
}

TEST_F(ConversionRunTest, ImportOfADatabaseDamagedInItsLastRecordWritesNoPicture) {
  // Record 1 holds a picture; the damage lies in record 3. The whole file is checked before
  // anything is written, so the picture of an earlier import stays as it was.
  const std::string sample = ReadBytes(SavedSample());
  const std::string damaged = folder_.File("damaged.pdb");
  // Cutting three bytes off the end leaves the header, the record list and the first two records
  // as they were, so only record 3 comes up short.
  WriteBytes(damaged, sample.substr(0, sample.size() - 3));
  const std::string data = folder_.File("data.txt");
  const std::string picture = folder_.File("data-Pic_-00001.bmp");
  WriteBytes(data, "previous data");
  WriteBytes(picture, "previous picture");
  qmXDF xdf = ImportDefinition(damaged, data);
  EXPECT_FALSE(ConvertPdbToText(xdf, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("is damaged: record 3"), std::string::npos)
      << ui_.messages[0].text;
  EXPECT_EQ(ReadBytes(data), "previous data");
  EXPECT_EQ(ReadBytes(picture), "previous picture");
}

TEST_F(ConversionRunTest, ImportTwiceReplacesDataAndPictures) {
  const std::string data = folder_.File("data.txt");
  qmXDF first = ImportDefinition(SavedSample(), data);
  ASSERT_TRUE(ConvertPdbToText(first, false, ui_));
  WriteBytes(folder_.File("data-Pic_-00001.bmp"), "scribbled");
  // A new definition is used because the first one now has its columns filled in; this way the
  // second import works them out from the database again, just as the first did.
  qmXDF second = ImportDefinition(first.PDBFilename(), data);
  ASSERT_TRUE(ConvertPdbToText(second, false, ui_));
  EXPECT_EQ(ReadBytes(data), ExpectedSampleText(folder_.Path()));
  EXPECT_EQ(LoadPictureFile(folder_.File("data-Pic_-00001.bmp"))->Pixels(),
            testing::BlackAndWhitePicture()->Pixels());
}

using testing::Contents;
using testing::FieldValue;

// Goes the whole way round: import, save the definition, load it again, export, and compare the
// two databases. The names padded with zero characters must therefore survive the definition file
// too.
TEST_F(ConversionRunTest, ExportOfTheImportedTextGivesBackTheDatabase) {
  const std::string original = SavedSample();
  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(original, data);
  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_));
  xdf.Filename = folder_.File("data.xdf");
  xdf.Save();

  qmXDF loaded;
  loaded.Load(xdf.Filename);
  // Exports to another path, so the original is still there to compare with.
  loaded.SetPDBFilename(folder_.File("again.pdb"));
  ASSERT_TRUE(ConvertTextToPdb(loaded, true, ui_));
  EXPECT_EQ(ui_.status_lines, (std::vector<std::string>{"Reading data file: data.txt",
                                                        "Writing Palm database: again.pdb",
                                                        "File Export Complete!"}));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text,
            "File Export Complete!  3 records exported into '" + loaded.PDBFilename() + "'");
  EXPECT_EQ(ui_.messages[0].icon, MsgIcon::kNone);

  auto before = Open(original);
  auto after = Open(loaded.PDBFilename());
  EXPECT_EQ(after->Name(), "Sample Notes");
  EXPECT_EQ(after->Creator(), "QMte");
  EXPECT_EQ(after->DataType, "DATA");
  // The export writes the columns in the definition's order; compare by name.
  EXPECT_EQ(Contents(*after, true), Contents(*before, true));
}

TEST_F(ConversionRunTest, ExportReadsValuesByTheirTypes) {
  // Boolean false, DIcon 0 and empty text are left out of their records.
  const std::string data = folder_.File("in.txt");
  // In text values \Q stands for a quote and \N for a line break, so the first note becomes a"b
  // and a line break. The lower-case \t in C:\temp is no escape and stays. "yes" and " -1 ",
  // blanks included, both read as true, while "no" and an empty value read as false.
  WriteBytes(data,
             "\"yes\",\"3\",\"a\\Qb\\N\"\r\n"
             "\" -1 \",\"0\",\"\"\r\n"
             "\"no\",\"\",\"x\"\r\n"
             "\"\",\"-5\",\"C:\\temp\"\r\n");
  qmXDF xdf;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(folder_.File("out.pdb"));
  xdf.DatabaseName = "Types";
  xdf.CreatorID = "QMte";
  xdf.DataType = "DATA";
  xdf.SetNumFields(3);
  xdf.SetFieldNames(1, "Done");
  xdf.SetFieldTypes(1, kBoolean);
  xdf.SetFieldNames(2, "Icon");
  xdf.SetFieldTypes(2, kDIcon);
  xdf.SetFieldNames(3, "Note");
  xdf.SetFieldTypes(3, kAlphaNumeric);
  ASSERT_TRUE(ConvertTextToPdb(xdf, false, ui_));
  EXPECT_TRUE(ui_.messages.empty());

  auto db = Open(xdf.PDBFilename());
  // The third record keeps only its note, because false and an empty icon are both left out. The
  // fourth keeps -5, since only zero counts as empty for an icon.
  const std::vector<std::vector<FieldValue>> expected = {
      {{"Done", kBoolean, "TRUE", {}}, {"Icon", kDIcon, "3", {}}, {"Note", 0, "a\"b\n", {}}},
      {{"Done", kBoolean, "TRUE", {}}},
      {{"Note", 0, "x", {}}},
      {{"Icon", kDIcon, "-5", {}}, {"Note", 0, "C:\\temp", {}}},
  };
  EXPECT_EQ(Contents(*db), expected);
}

TEST_F(ConversionRunTest, ExportFailuresNameTheLineAndWriteNoDatabase) {
  struct Case {
    const char* name;
    std::string text;
    int fields;
    std::string box;
  };
  const std::string data = folder_.File("in.txt");
  const std::vector<Case> cases = {
      {"last line one value short", "\"a\",\"b\"\r\n\"c\"\r\n", 2,
       "Error in Line 2\rErr=The data file '" + data +
           "' cannot be read: line 2 holds 1 of the 2 values the definition's columns call for "
           "(5)"},
      {"only value of the first record missing", "\"a\",", 2,
       "Error in Line 1\rErr=Input past end of file (62)"},
  };
  const std::string pdb = folder_.File("out.pdb");
  for (const auto& c : cases) {
    WriteBytes(data, c.text);
    // The old database must come through unchanged, which holds only if the text is read to its
    // end before the output file is opened for writing.
    WriteBytes(pdb, "old database");
    ui_.messages.clear();
    qmXDF xdf;
    xdf.SetDataFilename(data);
    xdf.SetPDBFilename(pdb);
    xdf.SetNumFields(static_cast<std::int16_t>(c.fields));
    for (int i = 1; i <= c.fields; ++i) xdf.SetFieldNames(i, "F" + std::to_string(i));
    EXPECT_FALSE(ConvertTextToPdb(xdf, false, ui_)) << c.name;
    ASSERT_EQ(ui_.messages.size(), 1u) << c.name;
    EXPECT_EQ(ui_.messages[0].text, c.box) << c.name;
    EXPECT_EQ(ui_.messages[0].title, "Unexpected Import Error!");
    EXPECT_EQ(ui_.messages[0].icon, MsgIcon::kStop);
    EXPECT_EQ(ReadBytes(pdb), "old database") << c.name;
  }
}

TEST_F(ConversionRunTest, ExportStopsAtOnceWithoutFieldsOrDataFile) {
  const std::string pdb = folder_.File("out.pdb");
  qmXDF no_fields;
  no_fields.SetDataFilename(folder_.File("in.txt"));
  no_fields.SetPDBFilename(pdb);
  WriteBytes(no_fields.DataFilename(), "\"a\"\r\n");
  EXPECT_FALSE(ConvertTextToPdb(no_fields, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("Error in Line 0\rErr=The definition lists no fields", 0),
            0u)
      << ui_.messages[0].text;
  EXPECT_FALSE(OrdinaryFileExists(pdb));

  ui_.messages.clear();
  qmXDF missing_data;
  missing_data.SetDataFilename(folder_.File("missing.txt"));
  missing_data.SetPDBFilename(pdb);
  missing_data.SetNumFields(1);
  missing_data.SetFieldNames(1, "Note");
  EXPECT_FALSE(ConvertTextToPdb(missing_data, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("Error in Line 0\rErr=", 0), 0u);
  EXPECT_NE(ui_.messages[0].text.find("(53)"), std::string::npos) << ui_.messages[0].text;
  EXPECT_FALSE(OrdinaryFileExists(pdb));
}

TEST_F(ConversionRunTest, ExportOfTwoColumnsWithOneNameFails) {
  const std::string data = folder_.File("in.txt");
  WriteBytes(data, "\"a\",\"b\"\r\n");
  qmXDF xdf;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(folder_.File("out.pdb"));
  xdf.SetNumFields(2);
  xdf.SetFieldNames(1, "Same");
  xdf.SetFieldNames(2, "Same");
  EXPECT_FALSE(ConvertTextToPdb(xdf, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("Error in Line 1\rErr=", 0), 0u) << ui_.messages[0].text;
  EXPECT_NE(ui_.messages[0].text.find("(457)"), std::string::npos) << ui_.messages[0].text;
}

TEST_F(ConversionRunTest, EmptyDataFileGivesADatabaseWithoutRecords) {
  const std::string data = folder_.File("in.txt");
  WriteBytes(data, "");
  qmXDF xdf;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(folder_.File("out.pdb"));
  xdf.DatabaseName = "Nothing";
  xdf.SetNumFields(1);
  xdf.SetFieldNames(1, "Note");
  ASSERT_TRUE(ConvertTextToPdb(xdf, false, ui_));
  auto db = Open(xdf.PDBFilename());
  EXPECT_EQ(db->Name(), "Nothing");
  // No line at all is not an error, unlike a line that breaks off: the result is a valid database
  // with its name and zero records.
  EXPECT_EQ(db->Records.Count(), 0);
}

TEST_F(ConversionRunTest, ExportLoadsPicturesAsNamedAndSkipsMissingOnes) {
  // A backslash followed by n in a picture path is part of the name, never an escape.
  const std::string picture = folder_.File("pic\\new.bmp");
#ifdef _WIN32
  // There the backslash separates folders: the picture lies in the folder pic.
  std::filesystem::create_directory(folder_.File("pic"));
#endif
  SavePictureFile(picture, *testing::ColourPicture(), SystemFileWrite());
  const std::string data = folder_.File("in.txt");
  // The path goes into the text as it is, with no escaping. Row 2 names a file that does not exist
  // and row 3 names none.
  WriteBytes(data, "\"" + picture + "\",\"one\"\r\n\"" + folder_.File("gone.bmp") +
                       "\",\"two\"\r\n\"\",\"three\"\r\n");
  qmXDF xdf;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(folder_.File("out.pdb"));
  xdf.SetNumFields(2);
  xdf.SetFieldNames(1, "Pic");
  xdf.SetFieldTypes(1, kDINK);
  xdf.SetFieldNames(2, "Note");
  ASSERT_TRUE(ConvertTextToPdb(xdf, true, ui_));
  // Only the missing file gets a status line; the empty path in row 3 is passed over silently.
  EXPECT_EQ(ui_.status_lines,
            (std::vector<std::string>{"Reading data file: in.txt", "Graphic not found: gone.bmp",
                                      "Writing Palm database: out.pdb", "File Export Complete!"}));

  auto db = Open(xdf.PDBFilename());
  const std::vector<std::vector<FieldValue>> expected = {
      {{"Pic\0"s, kDINK, "", testing::ColourPicture()->Pixels()}, {"Note", 0, "one", {}}},
      {{"Note", 0, "two", {}}},
      {{"Note", 0, "three", {}}},
  };
  EXPECT_EQ(Contents(*db), expected);
}

TEST_F(ConversionRunTest, ExportStopsWhenTheRecordCounterWouldOverflow) {
  const std::string data = folder_.File("in.txt");
  std::string text;
  for (int i = 0; i < 32768; ++i) text += "\"x\"\r\n";
  WriteBytes(data, text);
  const std::string pdb = folder_.File("out.pdb");
  qmXDF xdf;
  xdf.SetDataFilename(data);
  xdf.SetPDBFilename(pdb);
  xdf.SetNumFields(1);
  xdf.SetFieldNames(1, "Note");
  EXPECT_FALSE(ConvertTextToPdb(xdf, false, ui_));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Error in Line 32767\rErr=Overflow (6)");
  EXPECT_FALSE(OrdinaryFileExists(pdb));
}

TEST_F(ConversionRunTest, ImportOfAnEmptyPictureFieldWritesAnEmptyValue) {
  // A record whose last field is a picture field of size 0: made by writing a text field
  // and turning its descriptor into an empty picture field.
  auto db = QLMT().NewDatabase();
  // Pict has to be the last field: its two data bytes are then the last of the file and can be cut
  // off without moving anything else.
  auto record = std::make_shared<qmRecord>();
  testing::AddValue(*record, "Name", kAlphaNumeric, Variant("a"));
  testing::AddValue(*record, "Pict", kAlphaNumeric, Variant("x"));
  db->Records.AddRecord(record);
  std::vector<std::uint8_t> bytes = db->SaveDatabaseByteStream();
  const std::string image(bytes.begin(), bytes.end());
  const std::size_t descriptor = image.find("Pict");
  ASSERT_NE(descriptor, std::string::npos);
  // Checks the layout before patching it: after the four name bytes come a 16-bit type and a
  // 16-bit size, high byte first. Offsets 5 and 7 are therefore the low bytes of the type and the
  // size.
  ASSERT_EQ(image.substr(descriptor + 4, 4), "\0\0\0\x02"s);  // text, 2 bytes: "x" and NUL
  bytes[descriptor + 5] = kDINK;
  bytes[descriptor + 7] = 0;
  // Drops the "x" and its zero byte, so that the record still ends exactly where the file ends now
  // that the field's size is 0.
  bytes.resize(bytes.size() - 2);
  const std::string pdb = folder_.File("empty-picture.pdb");
  WriteBytes(pdb, std::string(bytes.begin(), bytes.end()));

  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(pdb, data);
  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_))
      << (ui_.messages.empty() ? "" : ui_.messages[0].text);
  EXPECT_EQ(ReadBytes(data), "\"a\",\"\"\r\n");
  EXPECT_FALSE(OrdinaryFileExists(folder_.File("data-Pict-00001.bmp")));
}

TEST_F(ConversionRunTest, ImportKeepsPicturesOfColumnsWhoseFileNamesWouldCollide) {
  // "Sg" padded with zero characters and a field really named "Sg__" would both give
  // "-Sg__-" file names; the second column's pictures must not overwrite the first's.
  auto db = QLMT().NewDatabase();
  auto record = std::make_shared<qmRecord>();
  // The length is given because a plain literal would lose the zero characters, and with them the
  // clash this test is about.
  testing::AddValue(*record, std::string("Sg\0\0", 4), kDINK,
                    Variant(testing::BlackAndWhitePicture()))
      ->Depth = 1;
  testing::AddValue(*record, "Sg__", kDINK, Variant(testing::ColourPicture()));
  db->Records.AddRecord(record);
  const std::string pdb = folder_.File("two.pdb");
  db->SaveDatabase(pdb);

  const std::string data = folder_.File("data.txt");
  qmXDF xdf = ImportDefinition(pdb, data);
  ASSERT_TRUE(ConvertPdbToText(xdf, false, ui_));
  const std::string first = folder_.File("data-Sg__-00001.bmp");
  // The second column gets _2 after its name. The first keeps the plain name, so which column gets
  // the suffix depends on their order.
  const std::string second = folder_.File("data-Sg___2-00001.bmp");
  EXPECT_EQ(ReadBytes(data), "\"" + first + "\",\"" + second + "\"\r\n");
  EXPECT_EQ(LoadPictureFile(first)->Pixels(), testing::BlackAndWhitePicture()->Pixels());
  EXPECT_EQ(LoadPictureFile(second)->Pixels(), testing::ColourPicture()->Pixels());
}

}  // namespace
}  // namespace quillmate
