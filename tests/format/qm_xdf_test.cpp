/*
 * Checks how a definition object keeps its values in memory, writes them to a file and reads them
 * back. The first tests set properties without touching the disk; the later ones compare exact
 * bytes after a save, or load bytes written by hand, each in its own temporary folder. IsChanged
 * runs through them: the file name setters and a nonzero field count raise it, and a successful
 * save or load clears it. Errors are compared by number through one helper, and a shared sample
 * definition feeds both the save and the load tests.
 */
#include "format/qm_xdf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/four_characters.h"
#include "support/failing_file_write.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

using namespace std::string_literals;

// Returns 0 when the action throws nothing, and then leaves the description untouched. An
// exception of another type is not caught here and fails the test that called.
int ErrorNumberOf(const std::function<void()>& action, std::string* description = nullptr) {
  try {
    action();
  } catch (const QmError& error) {
    if (description) *description = error.Description();
    return error.Number();
  }
  return 0;
}

TEST(FourCharacters, PadsWithNulAndCutsByCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Characters are counted, not bytes: n with e acute is two characters in three bytes, so two
  // NULs follow and the result has five bytes. A NUL already in the input counts as a character,
  // so "a\0" gets two more, not three.
  const std::vector<Case> cases = {
      {"", "\0\0\0\0"s},
      {"ab", "ab\0\0"s},
      {"Name", "Name"},
      {"Longer", "Long"},
      {"n\xC3\xA9", "n\xC3\xA9\0\0"s},  // e acute is one character
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"a\0"s, "a\0\0\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(FourCharacters(c.in, CodePage()), c.out) << c.in;
}

TEST(QmXdf, NewObjectIsEmptyAndUnchanged) {
  qmXDF xdf;
  EXPECT_EQ(xdf.Filename, "");
  EXPECT_FALSE(xdf.IsChanged);
  EXPECT_EQ(xdf.DataFilename(), "");
  EXPECT_EQ(xdf.PDBFilename(), "");
  EXPECT_EQ(xdf.NumFields(), 0);
  // Fields count from 1, so with no fields index 1 is already outside, and 0 is outside whatever
  // the count.
  EXPECT_EQ(ErrorNumberOf([&] { xdf.FieldNames(1); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { xdf.FieldTypes(0); }), 9);
}

TEST(QmXdf, FileNameSettersIgnoreCaseOnlyChanges) {
  qmXDF xdf;
  xdf.SetPDBFilename("C:\\Data\\Orders.pdb");
  xdf.SetDataFilename("C:\\Data\\Orders.txt");
  EXPECT_TRUE(xdf.IsChanged);

  // Cleared so that the next check shows the effect of the two calls below alone. They differ from
  // the stored names in case only, so the old spelling stays and the flag is not raised.
  xdf.IsChanged = false;
  xdf.SetPDBFilename("c:\\data\\ORDERS.PDB");
  xdf.SetDataFilename("C:\\DATA\\orders.txt");
  EXPECT_FALSE(xdf.IsChanged);
  EXPECT_EQ(xdf.PDBFilename(), "C:\\Data\\Orders.pdb");
  EXPECT_EQ(xdf.DataFilename(), "C:\\Data\\Orders.txt");

  xdf.SetPDBFilename("C:\\Data\\Other.pdb");
  EXPECT_TRUE(xdf.IsChanged);
  EXPECT_EQ(xdf.PDBFilename(), "C:\\Data\\Other.pdb");
}

TEST(QmXdf, NumFieldsReplacesTheArraysUnlessZero) {
  qmXDF xdf;
  xdf.SetNumFields(2);
  EXPECT_TRUE(xdf.IsChanged);
  xdf.SetFieldNames(1, "Name");
  xdf.SetFieldTypes(2, 5);

  xdf.IsChanged = false;
  // Zero is stored as the count but does not raise the flag, even though the count was 2 before.
  xdf.SetNumFields(0);
  EXPECT_FALSE(xdf.IsChanged);
  EXPECT_EQ(xdf.NumFields(), 0);

  xdf.SetNumFields(3);
  EXPECT_TRUE(xdf.IsChanged);
  for (int i = 1; i <= 3; ++i) {
    // A fresh entry is an empty string, not four NULs; the padding comes with SetFieldNames, even
    // when it is given an empty name.
    EXPECT_EQ(xdf.FieldNames(i), "") << i;  // earlier entries are gone
    EXPECT_EQ(xdf.FieldTypes(i), 0) << i;
  }
  EXPECT_EQ(ErrorNumberOf([&] { xdf.SetFieldNames(4, "x"); }), 9);
  EXPECT_EQ(ErrorNumberOf([&] { xdf.SetFieldTypes(0, 1); }), 9);
}

TEST(QmXdf, NegativeNumFieldsIsRefusedAfterBeingStored) {
  qmXDF xdf;
  EXPECT_EQ(ErrorNumberOf([&] { xdf.SetNumFields(-1); }), 9);
  // The count is stored before the error is thrown, so a caller that catches it finds -1 here, and
  // index 1 is then refused too.
  EXPECT_EQ(xdf.NumFields(), -1);
  EXPECT_EQ(ErrorNumberOf([&] { xdf.FieldNames(1); }), 9);
}

TEST(QmXdf, FieldNamesAreFourCharactersAndDoNotMarkChanged) {
  qmXDF xdf;
  xdf.SetNumFields(3);
  // SetNumFields has raised the flag; it is lowered here to show that names, types, the database
  // name and the two codes leave it alone. A caller that edits those gets no sign of it from
  // IsChanged.
  xdf.IsChanged = false;
  xdf.SetFieldNames(1, "ab");
  xdf.SetFieldNames(2, "Signature");
  xdf.SetFieldNames(3, "");
  xdf.SetFieldTypes(1, 6);
  xdf.DatabaseName = "x";
  xdf.CreatorID = "y";
  xdf.DataType = "z";
  EXPECT_FALSE(xdf.IsChanged);
  EXPECT_EQ(xdf.FieldNames(1), "ab\0\0"s);
  EXPECT_EQ(xdf.FieldNames(2), "Sign");
  EXPECT_EQ(xdf.FieldNames(3), "\0\0\0\0"s);
  EXPECT_EQ(xdf.FieldTypes(1), 6);
}

// Nothing is written here; the path is just the target of a later Save. The values are picked for
// what saving does to them: blanks at the ends are trimmed, NULs are kept. The object comes back
// with IsChanged raised by the setters.
qmXDF SampleDefinition(const std::string& path) {
  qmXDF xdf;
  xdf.Filename = path;
  xdf.SetDataFilename("C:\\out\\Notes.txt");
  xdf.SetPDBFilename("C:\\out\\Notes.pdb");
  xdf.DatabaseName = "My Notes  ";
  xdf.DataType = "DATA";
  // The code is assigned directly, with no setter to pad it, so the NULs are given here.
  xdf.CreatorID = "QM\0\0"s;
  xdf.SetNumFields(3);
  xdf.SetFieldNames(1, "ab");  // NUL-padded
  xdf.SetFieldTypes(1, 0);
  xdf.SetFieldNames(2, " x  ");  // blanks trimmed on save
  xdf.SetFieldTypes(2, 1);
  xdf.SetFieldNames(3, "Sign");
  xdf.SetFieldTypes(3, 5);
  return xdf;
}

TEST(QmXdfSave, WritesTheExactLayout) {
  TempFolder folder;
  qmXDF xdf = SampleDefinition(folder.File("notes.xdf"));
  ASSERT_TRUE(xdf.IsChanged);
  xdf.Save();
  EXPECT_FALSE(xdf.IsChanged);
  // The s suffix is needed on the parts that hold NULs, as a plain literal would end at the first
  // one. "My Notes  " has lost its blanks, while "QM" and "ab" keep their padding.
  const std::string expected =
      "\"C:\\out\\Notes.txt\"\r\n"
      "\"C:\\out\\Notes.pdb\"\r\n" +
      "\"My Notes\",\"DATA\",\"QM\0\0\",3\r\n"s + "\"ab\0\0\",0,\"x\",1,\"Sign\",5\r\n"s;
  EXPECT_EQ(ReadBytes(xdf.Filename), expected);
}

TEST(QmXdfSave, NoFieldsGivesThreeLines) {
  TempFolder folder;
  qmXDF xdf;
  xdf.Filename = folder.File("empty.xdf");
  xdf.SetDataFilename("a.txt");
  xdf.SetPDBFilename("a.pdb");
  xdf.Save();
  // Codes that were never set are written as empty quotes, not as four NULs, and without fields no
  // fourth line follows.
  EXPECT_EQ(ReadBytes(xdf.Filename), "\"a.txt\"\r\n\"a.pdb\"\r\n\"\",\"\",\"\",0\r\n");
}

TEST(QmXdfSave, WritesTheAnsiCodePage) {
  TempFolder folder;
  qmXDF xdf;
  xdf.Filename = folder.File("ansi.xdf");
  xdf.DatabaseName = "Caf\xC3\xA9";
  xdf.Save();
  // Text is UTF-8 in memory, where e acute takes two bytes; in the file it is the single byte E9,
  // and loading turns it back.
  EXPECT_EQ(ReadBytes(xdf.Filename), "\"\"\r\n\"\"\r\n\"Caf\xE9\",\"\",\"\",0\r\n");

  qmXDF loaded;
  loaded.Load(xdf.Filename);
  EXPECT_EQ(loaded.DatabaseName, "Caf\xC3\xA9");
}

TEST(QmXdfSave, FailureKeepsTheOldFileAndNamesIt) {
  TempFolder folder;
  qmXDF xdf = SampleDefinition(folder.File("notes.xdf"));
  // Old content is put in place first, so that a save that fails halfway would show as changed or
  // missing bytes.
  WriteBytes(xdf.Filename, "old definition");
  testing::FailingFileWrite failing(5);
  std::string description;
  EXPECT_EQ(ErrorNumberOf([&] { xdf.Save(failing); }, &description), 75);
  EXPECT_NE(description.find(xdf.Filename), std::string::npos) << description;
  EXPECT_EQ(ReadBytes(xdf.Filename), "old definition");
  // The flag is still raised after the failure, so the object still counts as unsaved.
  EXPECT_TRUE(xdf.IsChanged);

  xdf.Filename = folder.File("no such folder/notes.xdf");
  EXPECT_EQ(ErrorNumberOf([&] { xdf.Save(); }), 75);
}

TEST(QmXdfLoad, ReadsBackWhatSaveWroteNulPaddingIncluded) {
  TempFolder folder;
  qmXDF saved = SampleDefinition(folder.File("notes.xdf"));
  saved.Save();

  qmXDF loaded;
  loaded.Load(saved.Filename);
  // Loading sets the file names through setters that raise the flag, so it has to be cleared after
  // the values are read.
  EXPECT_FALSE(loaded.IsChanged);
  EXPECT_EQ(loaded.Filename, saved.Filename);
  EXPECT_EQ(loaded.DataFilename(), "C:\\out\\Notes.txt");
  EXPECT_EQ(loaded.PDBFilename(), "C:\\out\\Notes.pdb");
  EXPECT_EQ(loaded.DatabaseName, "My Notes");
  EXPECT_EQ(loaded.DataType, "DATA");
  EXPECT_EQ(loaded.CreatorID, "QM\0\0"s);
  ASSERT_EQ(loaded.NumFields(), 3);
  EXPECT_EQ(loaded.FieldNames(1), "ab\0\0"s);
  // The sample's " x  " was saved as "x" and is padded again on loading, so after one round trip
  // its blanks have become NULs.
  EXPECT_EQ(loaded.FieldNames(2), "x\0\0\0"s);
  EXPECT_EQ(loaded.FieldNames(3), "Sign");
  EXPECT_EQ(loaded.FieldTypes(1), 0);
  EXPECT_EQ(loaded.FieldTypes(2), 1);
  EXPECT_EQ(loaded.FieldTypes(3), 5);
}

TEST(QmXdfLoad, ShortCodesArePaddedAndSavedAsFourCharacters) {
  TempFolder folder;
  const std::string path = folder.File("short.xdf");
  WriteBytes(path, "\"d.txt\"\r\n\"d.pdb\"\r\n\"Db\",\"DA\",\"QM\",0\r\n");
  qmXDF xdf;
  xdf.Load(path);
  EXPECT_EQ(xdf.DataType, "DA\0\0"s);
  EXPECT_EQ(xdf.CreatorID, "QM\0\0"s);
  EXPECT_EQ(xdf.NumFields(), 0);
  xdf.Save();
  // Loading padded the codes, so saving without any edit still changes the file: "DA" becomes "DA"
  // and two NULs.
  EXPECT_EQ(ReadBytes(path), "\"d.txt\"\r\n\"d.pdb\"\r\n\"Db\",\"DA\0\0\",\"QM\0\0\",0\r\n"s);
}

TEST(QmXdfLoad, ValuesMayBeSpreadOverLinesAndUnquoted) {
  TempFolder folder;
  const std::string path = folder.File("spread.xdf");
  // Values are taken one after another, whatever line they stand on. Commas and line breaks both
  // separate them, and blanks around them are dropped: the second field has its name on one line
  // and its type, " 5 ", on the next.
  WriteBytes(path, "d.txt,d.pdb\n\"Db\"\n\"DATA\" , \"QMQM\" , 2 , Name , 0\n\"Pic\"\n 5 \n");
  qmXDF xdf;
  xdf.Load(path);
  EXPECT_EQ(xdf.DataFilename(), "d.txt");
  EXPECT_EQ(xdf.PDBFilename(), "d.pdb");
  EXPECT_EQ(xdf.DatabaseName, "Db");
  ASSERT_EQ(xdf.NumFields(), 2);
  EXPECT_EQ(xdf.FieldNames(1), "Name");
  EXPECT_EQ(xdf.FieldNames(2), "Pic\0"s);
  EXPECT_EQ(xdf.FieldTypes(2), 5);
}

TEST(QmXdfLoad, FieldCountIsTheLeadingNumberRounded) {
  struct Case {
    std::string text;
    int count;
  };
  // Halves round to the even number, so 1.5 and 2.5 both give 2. Text after the number is ignored,
  // and an empty value counts as 0.
  const std::vector<Case> cases = {
      {"1", 1}, {" 1 field", 1}, {"1.5", 2}, {"2.5", 2}, {"", 0}, {"+1", 1}, {"1e0", 1},
  };
  TempFolder folder;
  const std::string path = folder.File("count.xdf");
  for (const auto& c : cases) {
    // Two fields always follow, so a count of 1 or 0 also shows that values left over are no
    // error.
    WriteBytes(path, "\"d\",\"p\",\"n\",\"t\",\"c\",\"" + c.text + "\",\"F1\",0,\"F2\",1\r\n");
    qmXDF xdf;
    xdf.Load(path);
    EXPECT_EQ(xdf.NumFields(), c.count) << c.text;
  }
}

// A count without a digit is no count: the file is not a definition (most often a data file
// given in its place), and reading it on would take its values for field names.
TEST(QmXdfLoad, FieldCountWithoutADigitIsRefused) {
  TempFolder folder;
  const std::string path = folder.File("count.xdf");
  for (const std::string text : {"x", "Buy paper", "pictures/smiley.bmp"}) {
    // Two complete fields follow, so the error can come from the count alone and not from missing
    // values.
    WriteBytes(path, "\"d\",\"p\",\"n\",\"t\",\"c\",\"" + text + "\",\"F1\",0,\"F2\",1\r\n");
    qmXDF xdf;
    std::string description;
    EXPECT_EQ(ErrorNumberOf([&] { xdf.Load(path); }, &description), 13) << text;
    EXPECT_EQ(description, "The number of fields (the sixth value) is '" + text +
                               "', which is no number: this is not a definition file "
                               "(definition file '" +
                               path + "')");
  }
}

TEST(QmXdfLoad, FileNamesGoThroughThePropertyRules) {
  TempFolder folder;
  const std::string path = folder.File("case.xdf");
  WriteBytes(path, "\"ORDERS.TXT\"\r\n\"ORDERS.PDB\"\r\n\"\",\"\",\"\",0\r\n");
  qmXDF xdf;
  xdf.SetDataFilename("Orders.txt");
  xdf.SetPDBFilename("Orders.pdb");
  xdf.Load(path);
  // The file spells the names in capitals, but they differ from the ones already set in case only,
  // so the earlier spelling stays.
  EXPECT_EQ(xdf.DataFilename(), "Orders.txt");
  EXPECT_EQ(xdf.PDBFilename(), "Orders.pdb");
  EXPECT_FALSE(xdf.IsChanged);
}

TEST(QmXdfLoad, AQuoteInANameIsWrittenRawAndDoesNotReadBack) {
  TempFolder folder;
  qmXDF xdf;
  xdf.Filename = folder.File("quote.xdf");
  xdf.DatabaseName = "My \"best\" db";
  xdf.DataType = "DATA";
  xdf.Save();
  qmXDF loaded;
  loaded.Load(xdf.Filename);
  // The quote before "best" ends the value, and the rest up to the comma is dropped, so the next
  // value is still read in its right place.
  EXPECT_EQ(loaded.DatabaseName, "My ");
  EXPECT_EQ(loaded.DataType, "DATA");
}

TEST(QmXdfLoad, BrokenFilesGiveANumberedErrorNamingTheFile) {
  struct Case {
    const char* name;
    std::string content;
    int number;
  };
  // Input that ends too early gives 62, and so does an open quote, since it swallows the rest of
  // the file and leaves no type to read. A negative count gives the same 9 as SetNumFields. An
  // empty type is refused with 13, unlike an empty count, which reads as 0.
  const std::vector<Case> cases = {
      {"empty file", "", 62},
      {"ends inside line 3", "\"d\"\r\n\"p\"\r\n\"n\",\"t\"\r\n", 62},
      {"ends inside the field list", "\"d\",\"p\",\"n\",\"t\",\"c\",2\r\n\"A\",0,\"B\"\r\n", 62},
      {"absurd count refused before reading fields", "\"d\",\"p\",\"n\",\"t\",\"c\",30000\r\n", 62},
      {"count beyond 16 bits", "\"d\",\"p\",\"n\",\"t\",\"c\",99999\r\n", 6},
      {"negative count", "\"d\",\"p\",\"n\",\"t\",\"c\",-3,\"A\",0\r\n", 9},
      {"type not a number", "\"d\",\"p\",\"n\",\"t\",\"c\",1\r\n\"A\",\"text\"\r\n", 13},
      {"type empty", "\"d\",\"p\",\"n\",\"t\",\"c\",1\r\n\"A\",\r\n", 13},
      {"type code unknown", "\"d\",\"p\",\"n\",\"t\",\"c\",1\r\n\"A\",7\r\n", 5},
      {"unterminated quote", "\"d\",\"p\",\"n\",\"t\",\"c\",1\r\n\"A,0\r\n", 62},
  };
  TempFolder folder;
  const std::string path = folder.File("broken.xdf");
  for (const auto& c : cases) {
    WriteBytes(path, c.content);
    qmXDF xdf;
    std::string description;
    EXPECT_EQ(ErrorNumberOf([&] { xdf.Load(path); }, &description), c.number) << c.name;
    EXPECT_NE(description.find(path), std::string::npos) << c.name << ": " << description;
    EXPECT_EQ(xdf.Filename, path) << c.name;
  }
}

TEST(QmXdfLoad, MissingFileIsFileNotFoundAndKeepsTheName) {
  TempFolder folder;
  const std::string path = folder.File("missing.xdf");
  qmXDF xdf;
  std::string description;
  EXPECT_EQ(ErrorNumberOf([&] { xdf.Load(path); }, &description), 53);
  EXPECT_NE(description.find(path), std::string::npos) << description;
  // The name is stored even though the file could not be opened.
  EXPECT_EQ(xdf.Filename, path);
}

TEST(QmXdfLoad, WhatWasReadBeforeAnErrorStays) {
  TempFolder folder;
  const std::string path = folder.File("partial.xdf");
  // The file ends after three of the six leading values. Each is stored as it is read and nothing
  // is rolled back, so a caller that must keep its old definition when loading fails needs a
  // second object.
  WriteBytes(path, "\"d.txt\",\"d.pdb\",\"Db\"\r\n");
  qmXDF xdf;
  EXPECT_EQ(ErrorNumberOf([&] { xdf.Load(path); }), 62);
  EXPECT_EQ(xdf.DataFilename(), "d.txt");
  EXPECT_EQ(xdf.PDBFilename(), "d.pdb");
  EXPECT_EQ(xdf.DatabaseName, "Db");
  // Raised by the file name setters; the error comes before the point where a complete load clears
  // it.
  EXPECT_TRUE(xdf.IsChanged);
}

}  // namespace
}  // namespace quillmate
