// Command lines answered whatever else they hold (--help, --version), a batch whose files
// would write one data file, and the window on a display it cannot reach. The rows are the
// "Help, batch and display" table of docs/bad-inputs.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/sample_database.h"

namespace quillmate {
namespace {

using testing::CommandRow;

// A definition of one column of the sample, writing `data_file` from `database`.
std::string NoteDefinition(const std::string& data_file, const std::string& database) {
  // The first two lines name the data file and the database. The 1 closing the third line is the
  // number of fields and must match the last line, which holds one name and number pair.
  return "\"" + data_file + "\"\r\n\"" + database + "\"\r\n\"Db\",\"DATA\",\"QMte\",1\r\n" +
         "\"Note\",0\r\n";
}

// The Note column of the three sample records, one value to a line and so without separating
// commas. Quotes and line ends are escaped, while the backslash of C:\temp stays as it is.
const std::string kNoteColumn =
    "\"He said \\qhi\\q, then\\r\\nleft\"\r\n\"second\"\r\n"
    "\"C:\\temp, a path\"\r\n";

// The window is a separate program looked for in the folder of the program under test. Builds
// without it give another message, so the two display rows choose their expected text by this
// answer.
bool WindowProgramBuilt() {
  return std::filesystem::exists(std::filesystem::path(QM_PROGRAM_PATH).parent_path() /
                                 "duvoduvo-window");
}

// A row holds its name, the files laid out beforehand, the shell command, the exit status, the
// expected answer or batch report text, the expected error message, and the files the command
// writes.
std::vector<CommandRow> Rows() {
  const std::string sample = testing::SampleDatabaseBytes();
  // These pictures come from importing in.pdb, so rows where that import goes ahead list them
  // beside the data file, and rows where it is refused do not.
  const std::string pictures_first = "in-Pic_-00001.bmp", pictures_second = "in-Pic_-00002.bmp";
  // In a batch the first file named keeps the data file and the later one is refused, with status
  // 1 for the whole run. Paths are compared by the file they reach: ./out.txt clashes with
  // out.txt, and with -o out the definition's elsewhere/in.txt becomes out/in.txt, the same file
  // in.pdb writes. The display rows unset variables first, so the session running the tests cannot
  // supply a display.
  return {
      {"--help beside an unknown option",
       {},
       "\"$QM\" --help --bogus",
       0,
       "Usage: duvoduvo",
       "",
       {}},
      {"--help after an unknown option",
       {},
       "\"$QM\" --bogus --help",
       0,
       "Usage: duvoduvo",
       "",
       {}},
      {"--version beside a wrong value",
       {},
       "\"$QM\" --version --jobs 0",
       0,
       "duvoduvo (Quillmate File Conversion Utility)",
       "",
       {}},
      {"--version beside a conversion",
       {{"in.pdb", sample}},
       "\"$QM\" -i in.pdb --version",
       0,
       "duvoduvo (Quillmate File Conversion Utility)",
       "",
       {}},
      {"--help with a value", {}, "\"$QM\" --help=all", 2, "", "--help takes no value", {}},
      {"batch: a database and a definition writing one data file",
       {{"in.pdb", sample},
        {"other.pdb", sample},
        {"d.xdf", NoteDefinition("in.txt", "other.pdb")}},
       "\"$QM\" --batch --jobs 2 in.pdb d.xdf",
       1,
       "d.xdf\t-\tfailed: Error: its data file in.txt is written for in.pdb already",
       "",
       {{"in.txt", testing::SampleText("in")}, {pictures_first, ""}, {pictures_second, ""}}},
      {"batch: the definition named first",
       {{"in.pdb", sample},
        {"other.pdb", sample},
        {"d.xdf", NoteDefinition("in.txt", "other.pdb")}},
       "\"$QM\" --batch d.xdf in.pdb",
       1,
       "in.pdb\t-\tfailed: Error: its data file in.txt is written for d.xdf already",
       "",
       {{"in.txt", kNoteColumn}}},
      {"batch: two definitions writing one data file",
       {{"in.pdb", sample},
        {"d.xdf", NoteDefinition("out.txt", "in.pdb")},
        {"e.xdf", NoteDefinition("./out.txt", "in.pdb")}},
       "\"$QM\" --batch d.xdf e.xdf",
       1,
       "e.xdf\t-\tfailed: Error: its data file ./out.txt is written for d.xdf already",
       "",
       {{"out.txt", kNoteColumn}}},
      {"batch: into one output folder",
       {{"in.pdb", sample}, {"d.xdf", NoteDefinition("elsewhere/in.txt", "in.pdb")}},
       "\"$QM\" --batch -o out in.pdb d.xdf",
       1,
       "d.xdf\t-\tfailed: Error: its data file out/in.txt is written for in.pdb already",
       "",
       {{"out/", ""},
        {"out/in.txt", testing::SampleText("out/in")},
        {"out/" + pictures_first, ""},
        {"out/" + pictures_second, ""}}},
      {"window without a display",
       {},
       "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; \"$QM\"",
       1,
       "",
       WindowProgramBuilt() ? "duvoduvo: no display to open the window on"
                            : "this installation has no window",
       {}},
      {"window on a display that cannot be reached",
       {},
       "unset WAYLAND_DISPLAY QT_QPA_PLATFORM; DISPLAY=:987 \"$QM\"",
       1,
       "",
       WindowProgramBuilt() ? "duvoduvo: the window cannot open on DISPLAY=:987"
                            : "this installation has no window",
       {}},
  };
}

TEST(WholeLine, EachRowAnswersAsDocumented) {
  // A row that fails should be found by its name, so keep names distinct when adding rows.
  for (const CommandRow& row : Rows()) testing::ExpectRow(row);
}

}  // namespace
}  // namespace quillmate
