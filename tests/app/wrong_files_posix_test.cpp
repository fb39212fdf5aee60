// Files of the wrong kind given by name: each is refused with what it is, on the classic
// command line and with the long options, and nothing is written. The rows are the
// "Wrong files" table of docs/bad-inputs.md.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/sample_database.h"

namespace quillmate {
namespace {

using namespace std::string_literals;
using testing::CommandRow;

// The first bytes of a PNG file are all the program looks at.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Makes a right definition whose database may be of the wrong kind, so a refusal must come from
// looking at the database and not from the definition that names it.
std::string DefinitionOf(const std::string& data_file, const std::string& database) {
  // The sixth value is the number of fields, here 1, and one pair of field name and number follows
  // it. Adding a field means changing both.
  return "\"" + data_file + "\"\r\n\"" + database + "\"\r\n\"Db\",\"DATA\",\"QMte\",1\r\n" +
         "\"Note\",0\r\n";
}

// Each row gives a name, the files laid out first, the command, the exit status, the expected
// report text, the expected error message and the files written. A refused row ends in an empty
// list even when it starts with an old data file, because that list names what the command writes
// and not what the folder holds.
std::vector<CommandRow> WrongFiles() {
  const std::string database = testing::SampleDatabaseBytes();
  // Stands where a run would put its output, for instance in.txt beside in.bak, so a command that
  // opened its output before checking its input would destroy it.
  const std::string old_text = "old data file";
  // A definition as people keep them, longer than a database's header.
  const std::string definition =
      "\"/home/me/Palm/Orders.txt\"\r\n\"/home/me/Palm/Orders.pdb\"\r\n"
      "\"Orders\",\"DATA\",\"QLMT\",3\r\n\"Cust\",0,\"Date\",2,\"Sign\",5\r\n";
  // The sixth value, p.bmp, falls where a definition has its number of fields. The first five pass
  // as texts, so this is the place where a data file is told from a definition.
  const std::string data =
      "\"Buy paper\",\"TRUE\",\"3/14/2024\",\"9:30:00 AM\",\"3\",\"p.bmp\"\r\n";
  // The name decides what -i expects: only a name ending in .pdb is taken as a database, so a
  // database called in.bak is read as a definition and refused with that advice. The content then
  // decides the message. The definition text is 110 bytes, past the 78-byte header, so it is
  // refused as text and not as a database cut short. Content of the wrong kind gives error 13,
  // folders and devices 75. Status 1 means a refused file, status 2 a request that lacks one. The
  // s suffix on the padded definition keeps the zero byte inside its literal.
  std::vector<CommandRow> rows = {
      {"database named .bak",
       {{"in.bak", database}, {"in.txt", old_text}},
       "\"$QM\" -i in.bak",
       1,
       "",
       "duvoduvo: error 13: 'in.bak' is a Palm database, not a definition file: to import it, "
       "give it to -i under a name ending in .pdb",
       {}},
      {"database named .bak, long options",
       {{"in.bak", database}},
       "\"$QM\" -i in.bak -o out",
       1,
       "",
       "Error: 'in.bak' is a Palm database, not a definition file",
       {}},
      {"database where a definition belongs",
       {{"in.pdb", database}, {"out.pdb", "old database"}},
       "\"$QM\" -e in.pdb",
       1,
       "",
       "'in.pdb' is a Palm database, not a definition file",
       {}},
      {"picture given as definition",
       {{"pic.png", kPng}},
       "\"$QM\" -i pic.png",
       1,
       "",
       "duvoduvo: error 13: 'pic.png' is a PNG picture, not a definition file",
       {}},
      {"picture given as definition to -e",
       {{"pic.png", kPng}, {"out.pdb", "old database"}},
       "\"$QM\" -e pic.png --format=csv",
       1,
       "",
       "'pic.png' is a PNG picture, not a definition file",
       {}},
      {"picture named .pdb",
       {{"pic.pdb", kPng}, {"pic.txt", old_text}},
       "\"$QM\" -i pic.pdb",
       1,
       "",
       "Unexpected Import Error!: Error: pic.pdb is a PNG picture, not a Palm database (13)",
       {}},
      {"picture named as the database by a definition",
       {{"d.xdf", DefinitionOf("in.txt", "pic.png")}, {"pic.png", kPng}, {"in.txt", old_text}},
       "\"$QM\" -i d.xdf",
       1,
       "",
       "Error: pic.png is a PNG picture, not a Palm database (13)",
       {}},
      {"picture named .pdb in a batch",
       {{"pic.pdb", kPng}},
       "\"$QM\" --batch pic.pdb",
       1,
       "pic.pdb\t-\tfailed: Error: pic.pdb is a PNG picture, not a Palm database (13)",
       "",
       {}},
      {"folder given as definition",
       {{"dir/", ""}},
       "\"$QM\" -i dir",
       1,
       "",
       "duvoduvo: error 75: Path/File access error: 'dir' (is a folder)",
       {}},
      {"folder named .pdb",
       {{"dir.pdb/", ""}},
       "\"$QM\" -i dir.pdb",
       1,
       "",
       "Error: dir.pdb is a folder, not a Palm database (75)",
       {}},
      {"folder named .pdb, long options",
       {{"dir.pdb/", ""}},
       "\"$QM\" -i dir.pdb --save-definition",
       1,
       "",
       "Error: dir.pdb is a folder, not a Palm database (75)",
       {}},
      {"folder looked into",
       {{"dir.pdb/", ""}},
       "\"$QM\" --info dir.pdb",
       1,
       "",
       "dir.pdb is a folder, not a Palm database",
       {}},
      {"device given as database",
       {},
       "\"$QM\" --check /dev/null",
       1,
       "",
       "Path/File access error: '/dev/null' (not an ordinary file)",
       {}},
      {"device given as definition",
       {},
       "\"$QM\" -e /dev/null",
       1,
       "",
       "Path/File access error: '/dev/null' (not an ordinary file)",
       {}},
      {"empty database",
       {{"empty.pdb", ""}, {"empty.txt", old_text}},
       "\"$QM\" -i empty.pdb",
       1,
       "",
       "Error: The database empty.pdb is damaged: it is shorter than the 78-byte header. (3)",
       {}},
      {"empty definition",
       {{"empty.xdf", ""}},
       "\"$QM\" -e empty.xdf",
       1,
       "",
       "'empty.xdf' is an empty file, not a definition file",
       {}},
      {"definition where a database belongs",
       {{"d.xdf", definition}},
       "\"$QM\" --info d.xdf",
       1,
       "",
       "duvoduvo: error 13: d.xdf is a text file, not a Palm database",
       {}},
      {"definition checked as a database",
       {{"d.xdf", definition}},
       "\"$QM\" --check d.xdf",
       1,
       "",
       "d.xdf is a text file, not a Palm database",
       {}},
      {"definition named .pdb",
       {{"d.pdb", definition}, {"d.txt", old_text}},
       "\"$QM\" -i d.pdb",
       1,
       "",
       "Error: d.pdb is a text file, not a Palm database (13)",
       {}},
      {"data file given as definition",
       {{"data.txt", data}, {"out.pdb", "old database"}},
       "\"$QM\" -e data.txt",
       1,
       "",
       "The number of fields (the sixth value) is 'p.bmp', which is no number: this is not a "
       "definition file (definition file 'data.txt')",
       {}},
      {"data file given as definition, long options",
       {{"data.txt", data}},
       "\"$QM\" -i data.txt --format=csv",
       1,
       "",
       "which is no number: this is not a definition file",
       {}},
      {"definition with field names padded by zero bytes (a right file)",
       {{"in.pdb", database},
        {"d.xdf",
         "\"in.txt\"\r\n\"in.pdb\"\r\n\"Db\",\"DATA\",\"QMte\",2\r\n"
         "\"Note\",0,\"Day\0\",2\r\n"s}},
       "\"$QM\" -i d.xdf",
       0,
       "",
       "",
       {{"in.txt",
         "\"He said \\qhi\\q, then\\r\\nleft\",\"1/1/2001\"\r\n\"second\",\"\"\r\n"
         "\"C:\\temp, a path\",\"\"\r\n"}}},
      {"-i without a file", {}, "\"$QM\" -i", 2, "", "duvoduvo: -i needs a file", {}},
      {"-e without a file",
       {},
       "\"$QM\" -e",
       2,
       "",
       "duvoduvo: -e needs a definition file (.xdf)",
       {}},
      {"file without -i or -e",
       {{"in.pdb", database}},
       "\"$QM\" in.pdb",
       2,
       "",
       "duvoduvo: no -i or -e for 'in.pdb'",
       {}},
      {"-i without a file, long options",
       {},
       "\"$QM\" -i --salvage",
       2,
       "",
       "duvoduvo: -i needs a file",
       {}},
  };
  // Permissions do not hold the superuser back: the row is for everybody else.
  if (::geteuid() != 0) {
    // The program's status is saved in s before the second chmod replaces it, and exit hands it on
    // as the result of the whole command. Restoring the permissions lets the file be read again
    // once the command is over.
    rows.push_back({"unreadable database",
                    {{"locked.pdb", database}},
                    "chmod 000 locked.pdb && \"$QM\" -i locked.pdb; s=$?; chmod 600 locked.pdb; "
                    "exit $s",
                    1,
                    "",
                    "Path/File access error: 'locked.pdb' (Permission denied)",
                    {}});
  }
  // The list is built at run time, so its length depends on the user running the tests: the
  // superuser gets one row fewer.
  return rows;
}

// One row is a right file, the definition with a zero byte after a field name. It has to succeed
// and write in.txt, which keeps the checks from growing so strict that they turn away usable
// definitions.
TEST(WrongFiles, EachIsRefusedWithWhatItIsAndNothingIsWritten) {
  for (const CommandRow& row : WrongFiles()) testing::ExpectRow(row);
}

}  // namespace
}  // namespace quillmate
