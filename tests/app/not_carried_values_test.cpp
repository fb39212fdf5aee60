// The tables of docs/bad-inputs.md on values the program cannot carry across, row by row:
// the built program runs on each input and must exit with the status, name the value on
// standard error and write (or leave) the files the table says. A run that names a value
// still writes its output; one that refuses writes nothing and leaves the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pdb/pdb_test_support.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::RunResult;
using testing::RunShell;
using testing::ShellQuoted;
using testing::TempFolder;
using testing::WriteBytes;

// CheckRows puts these bytes in out.pdb before the run. A refused run must leave them there, and a
// run that writes out.pdb must replace them.
constexpr const char* kOldDatabase = "old database";

// A database p.pdb of one text value that holds "\n" as characters, made by kMakeBackslashPdb
// from the CSV file (which carries it exactly).
const std::string kBackslashXdf =
    "\"p.csv\"\r\n\"p.pdb\"\r\n\"Db\",\"DATA\",\"QMnc\",1\r\n\"Note\",0\r\n";
// The value is C:\new\quotes. Classic text reads \n and \q as a line break and a quotation mark,
// so this value cannot survive there, while CSV has no such escapes.
const std::string kBackslashCsv = "Note\r\nC:\\new\\quotes\r\n";
// This goes in a row's `before`. Rows that use it must also list p.xdf and p.csv in `files`, since
// the run reads both.
const std::vector<std::vector<std::string>> kMakeBackslashPdb = {{"-e", "p.xdf", "--format=csv"}};

// Rows are written as aggregates, so the members' order matters. Those with a default can be left
// off at the end, but a row that sets a later one has to fill the places before it, which is why
// some rows hold a bare {} or "".
struct Row {
  const char* id;  // the row's name in docs/bad-inputs.md
  std::map<std::string, std::string> files;
  std::vector<std::string> args;
  // In these tables 0 means written without loss, 1 refused because of the input or --strict, 2
  // refused because of an option or setting, and 3 written with at least one value named as
  // changed or left out.
  int exit_code;
  std::vector<std::string> messages;  // each on standard error; none: it says nothing
  // The file the run writes; empty: it writes nothing at all.
  std::string written = {};
  // When given: the written data file's bytes, or for a database the data file that `-i`
  // of it gives back.
  std::string written_text = {};
  // The run that reads a written database back gets these settings too, so a date written under a
  // changed pattern is shown in that same pattern.
  std::vector<std::string> environment = {};          // NAME=value for every run
  // These must succeed. They run before the folder is recorded, so the files they make count as
  // inputs and not as output of the tested run.
  std::vector<std::vector<std::string>> before = {};  // runs that make the inputs
  std::vector<std::string> out_messages = {};         // each on standard output
};

// Builds one shell line such as env 'NAME=value' "$QM" '-e' 'd.xdf' and runs it in the folder. The
// settings pass through env because a shell does not take a quoted NAME=value as an assignment.
// $QM stays outside ShellQuoted so that the shell expands it.
RunResult Run(const TempFolder& folder, const std::vector<std::string>& environment,
              const std::vector<std::string>& args) {
  std::string script = "env";
  for (const std::string& setting : environment) script += " " + ShellQuoted(setting);
  script += " \"$QM\"";
  for (const std::string& arg : args) script += " " + ShellQuoted(arg);
  return RunShell(folder, script);
}

// Maps the path of each regular file, relative to the folder, to its bytes. It goes into
// subfolders, so output sent to one with -o appears as "csv/p.csv". Two such maps compare equal
// only if no file was added, removed or altered.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      contents[std::filesystem::relative(entry.path(), folder).string()] =
          ReadBytes(entry.path().string());
    }
  }
  return contents;
}

// A definition of the database out.pdb from `data`, with the columns of `fields` ("Name",0,...).
std::string Definition(const std::string& data, const std::string& fields, int count,
                       const std::string& name = "Db") {
  // The lines are the data file, the database, then its name, type, creator and number of fields,
  // then the fields. The count is written as given and not taken from `fields`, so a caller has to
  // keep the two in step; zero goes with an empty list.
  return "\"" + data + "\"\r\n\"out.pdb\"\r\n\"" + name + "\",\"DATA\",\"QMnc\"," +
         std::to_string(count) + "\r\n" + fields + "\r\n";
}

// A name column and one column named `name` of type `code`, read from data.txt.
std::string TwoColumns(const std::string& name, int code, const std::string& data = "data.txt") {
  // TwoColumns("Date", 2) gives the fields "Name",0,"Date",2. The text column in front identifies
  // the record in the data and in the text that comes back.
  return Definition(data, "\"Name\",0,\"" + name + "\"," + std::to_string(code), 2);
}

// Takes each row through the same steps in a new folder: write the inputs, do the preparing runs,
// record the folder, run the program, then compare status, messages and files. A failed ASSERT
// returns from this function and so skips the rows after it, while a failed EXPECT lets them go
// on.
void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    TempFolder folder;
    // This comes before the row's own files, so a row that lists an out.pdb would replace it.
    WriteBytes(folder.File("out.pdb"), kOldDatabase);
    for (const auto& [name, bytes] : row.files) WriteBytes(folder.File(name), bytes);
    for (const std::vector<std::string>& args : row.before) {
      const RunResult made = Run(folder, row.environment, args);
      ASSERT_EQ(made.exit_code, 0) << made.err;
    }
    // The record is taken after the preparing runs. Taken earlier, it would make their p.pdb or
    // e.pdb look like something the tested run had written.
    const auto before = FolderContents(folder.Path());

    const RunResult run = Run(folder, row.environment, row.args);
    EXPECT_EQ(run.exit_code, row.exit_code) << run.err;
    // An empty list is a check in itself: standard error must then be empty. Without this, a row
    // expecting silence would pass whatever the program said.
    if (row.messages.empty()) {
      EXPECT_EQ(run.err, "");
    }
    for (const std::string& message : row.out_messages) {
      EXPECT_NE(run.out.find(message), std::string::npos) << "wanted: " << message << "\n"
                                                          << run.out;
    }
    for (const std::string& message : row.messages) {
      EXPECT_NE(run.err.find(message), std::string::npos) << "wanted: " << message << "\n"
                                                          << run.err;
    }

    // This copy is not const because the lookups by operator[] and the erase below need to change
    // it. It is also taken before the read-back, so the files that run puts in back/ do not count
    // as changes.
    auto after = FolderContents(folder.Path());
    if (row.written.empty()) {
      EXPECT_EQ(after, before) << "the row writes nothing";
      continue;
    }
    ASSERT_TRUE(after.contains(row.written)) << row.written << " was not written";
    // Finding out.pdb proves nothing, since it was there before the run; its bytes must differ
    // from the old ones to show that it was written.
    EXPECT_NE(after[row.written], kOldDatabase);
    // A row without written_text leaves the content unchecked, so its status, messages and the
    // file's presence decide.
    if (!row.written_text.empty()) {
      if (row.written.ends_with(".pdb")) {
        // A database is compared through the classic text it converts to, not by its bytes. The
        // text goes to the folder back, so out.pdb gives back/out.txt and cannot overwrite a data
        // file of the same name beside the database.
        const RunResult back = Run(folder, row.environment, {"-i", row.written, "-o", "back"});
        ASSERT_EQ(back.exit_code, 0) << back.err;
        // The 4 is the length of ".pdb", which the condition above has established as the ending.
        const std::string base = row.written.substr(0, row.written.size() - 4);
        EXPECT_EQ(ReadBytes(folder.File("back/" + base + ".txt")), row.written_text);
      } else {
        EXPECT_EQ(after[row.written], row.written_text);
      }
    }
    // Nothing else changed.
    after.erase(row.written);
    // The written file is taken out of both maps, because it may be new (p.txt) or a replacement
    // (out.pdb). Erasing a name that is not in a map does nothing, so both cases need the same
    // code.
    auto unchanged = before;
    unchanged.erase(row.written);
    EXPECT_EQ(after, unchanged);
  }
}

// Builds the rows in which a value is changed or dropped during -e. Where a good value stands
// beside the bad one, its return shows that one loss does not stop the rest: 2024-02-30 comes back
// as "" while 3/14/2024 in the next record stays. The --strict rows repeat two of the inputs'
// faults and must leave out.pdb alone.
std::vector<Row> ExportValueRows() {
  std::vector<Row> rows = {
      {"date that is no date",
       {{"d.xdf", TwoColumns("Date", 2)},
        {"data.txt", "\"a\",\"2024-02-30\"\r\n\"b\",\"3/14/2024\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"'data.txt' line 1, record 1, field 'Date': value '2024-02-30' reads as no date or time",
        "the field is left empty"},
       "out.pdb",
       "\"a\",\"\"\r\n\"b\",\"3/14/2024\"\r\n"},
      {"date word",
       {{"d.xdf", TwoColumns("Date", 2)},
        {"data.txt", "\"a\",\"3/14/2024\"\r\n\"b\",\"tomorrow\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"'data.txt' line 2, record 2, field 'Date': value 'tomorrow' reads as no date or time"},
       "out.pdb",
       "\"a\",\"3/14/2024\"\r\n\"b\",\"\"\r\n"},
      {"time that is no time",
       {{"d.xdf", TwoColumns("Time", 3)},
        {"data.txt", "\"a\",\"half past nine\"\r\n\"b\",\"9:30:00 AM\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"field 'Time': value 'half past nine' reads as no date or time"},
       "out.pdb",
       "\"a\",\"\"\r\n\"b\",\"9:30:00 AM\"\r\n"},
      {"alarm that is no date",
       {{"d.xdf", TwoColumns("Alrm", 6)},
        {"data.txt", "\"a\",\"soon\"\r\n\"b\",\"3/13/2024 6:00:00 PM\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"field 'Alrm': value 'soon' reads as no date or time"},
       "out.pdb",
       "\"a\",\"\"\r\n\"b\",\"3/13/2024 6:00:00 PM\"\r\n"},
      {"number in a JSON date field",
       {{"d.xdf", TwoColumns("Date", 2, "data.json")},
        {"data.json", R"([{"Name":"a","Date":45000},{"Name":"b","Date":"2024-03-14"}])"}},
       {"-e", "d.xdf", "--format=json"},
       3,
       {"'data.json', record 1, field 'Date': value '45000' reads as no date or time"},
       "out.pdb",
       "\"a\",\"\"\r\n\"b\",\"3/14/2024\"\r\n"},
      {"date with a time of day",
       {{"d.xdf", TwoColumns("Date", 2)}, {"data.txt", "\"a\",\"3/14/2024 9:30:00 AM\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"value '3/14/2024 9:30:00 AM' holds a time of day", "the day alone is stored"},
       "out.pdb",
       "\"a\",\"3/14/2024\"\r\n"},
      {"time with seconds",
       {{"d.xdf", TwoColumns("Time", 3)}, {"data.txt", "\"a\",\"9:30:15 AM\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"value '9:30:15 AM' holds seconds", "hours and minutes are stored"},
       "out.pdb",
       "\"a\",\"9:30:00 AM\"\r\n"},
      {"icon number with a fraction",
       {{"d.xdf", TwoColumns("Icon", 4)}, {"data.txt", "\"a\",\"3.5\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"field 'Icon': value '3.5' is no whole number; it is stored as 4"},
       "out.pdb",
       "\"a\",\"4\"\r\n"},
      {"picture file that is not there",
       {{"d.xdf", TwoColumns("Pict", 5)}, {"data.txt", "\"a\",\"nothere.bmp\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"'data.txt' line 1, record 1, field 'Pict': value 'nothere.bmp': Graphic not found: "
        "nothere.bmp; the field is left without a picture"},
       "out.pdb",
       "\"a\"\r\n"},
      {"character the code page lacks",
       {{"d.xdf", Definition("data.csv", "\"Name\",0", 1)},
        {"data.csv",
         "Name\r\nGr\xC3\xBC\xC3\x9F"
         "e \xD0\x96\r\n"}},
       {"-e", "d.xdf", "--format=csv"},
       3,
       {"'data.csv' line 2, record 1, field 'Name'", "holds characters the code page",
        "cannot hold; each is stored as '?'"},
       "out.pdb",
       "\"Gr\xFC\xDF"
       "e ?\"\r\n"},
      {"zero character in text",
       {{"d.xdf", Definition("data.json", "\"Name\",0", 1)},
        {"data.json", R"([{"Name":"a\u0000b"}])"}},
       {"-e", "d.xdf", "--format=json"},
       3,
       {"value 'a\\0b' holds zero characters", "stored without them"},
       "out.pdb",
       "\"ab\"\r\n"},
      {"date that is no date, --strict",
       {{"d.xdf", TwoColumns("Date", 2)}, {"data.txt", "\"a\",\"2024-02-30\"\r\n"}},
       {"-e", "d.xdf", "--strict"},
       1,
       {"Err=--strict: 'data.txt' line 1, record 1, field 'Date': value '2024-02-30'"},
       ""},
      {"picture file that is not there, --strict",
       {{"d.xdf", TwoColumns("Pict", 5)}, {"data.txt", "\"a\",\"nothere.bmp\"\r\n"}},
       {"-e", "d.xdf", "--strict"},
       1,
       {"--strict: 'data.txt' line 1, record 1, field 'Pict'"},
       ""},
  };
  // Words that are no truth value are stored as false, and named; the true and false words
  // pass in silence.
  for (const char* word : {"on", "2", "maybe", "Y", "T"}) {
    // The s suffix makes the literal a std::string, without which adding `word` would not compile.
    // A stored false comes back as "", the same as an empty value, so the message is what tells
    // the loss apart; the second record shows that TRUE is still kept.
    rows.push_back({"Boolean word that is none of the truth words",
                    {{"d.xdf", TwoColumns("Flag", 1)},
                     {"data.txt", "\"a\",\""s + word + "\"\r\n\"b\",\"TRUE\"\r\n"}},
                    {"-e", "d.xdf"},
                    3,
                    {"field 'Flag': value '"s + word + "' is no truth word", "stored as false"},
                    "out.pdb",
                    "\"a\",\"\"\r\n\"b\",\"TRUE\"\r\n"});
  }
  // Blanks around a word and its letter case do not matter here: " -1 " comes back as TRUE, and
  // "No" as "" just like the empty value. Status 0 with no messages requires that nothing is said
  // about them.
  rows.push_back(
      {"the truth words",
       {{"d.xdf", TwoColumns("Flag", 1)},
        {"data.txt", "\"a\",\"yes\"\r\n\"b\",\" -1 \"\r\n\"c\",\"No\"\r\n\"d\",\"\"\r\n"}},
       {"-e", "d.xdf"},
       0,
       {},
       "out.pdb",
       "\"a\",\"TRUE\"\r\n\"b\",\"TRUE\"\r\n\"c\",\"\"\r\n\"d\",\"\"\r\n"});
  return rows;
}

TEST(NotCarriedValues, ExportValuesAreNamedAndTheRunEndsPartial) {
  CheckRows(ExportValueRows());
}

// A wrong number of values refuses the whole file, even with good lines around it. A comma at the
// end opens one more value, so "a","b", counts as 3 against 2 columns. The two rows with an
// accented letter start from different bytes, C3 A9 after a byte-order mark and E9 without one,
// and must both come back as E9.
TEST(NotCarriedValues, ClassicTextLinesFitTheDefinitionOrAreRefused) {
  const std::string two = TwoColumns("Text", 0);
  // The backslash rows start from the same database. As classic text the value goes out as
  // C:\new\quotes, which would read back differently, so the run names it and ends with 3; as CSV
  // it ends with 0. The CSV goes to its own folder because p.csv is already there as an input.
  CheckRows({
      {"line with a value too many",
       {{"d.xdf", two}, {"data.txt", "\"a\",\"b\"\r\n\"c\",\"d\",\"e\"\r\n\"f\",\"g\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 2", "line 2 holds 3 values where the definition has 2 columns (5)"},
       ""},
      {"line with a value too few",
       {{"d.xdf", two}, {"data.txt", "\"a\"\r\n\"c\",\"d\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 1", "line 1 holds 1 of the 2 values the definition's columns call for"},
       ""},
      {"comma at the end of a line",
       {{"d.xdf", two}, {"data.txt", "\"a\",\"b\",\r\n\"c\",\"d\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"line 1 holds 3 values where the definition has 2 columns"},
       ""},
      {"unescaped quotation mark inside a value",
       {{"d.xdf", two}, {"data.txt", "\"a\",\"b\"\r\n\"say \"hi\" now\",\"x\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"line 2 has a quotation mark inside value 1",
        "write a quotation mark inside a value as \\q"},
       ""},
      {"UTF-8 byte-order mark",
       {{"d.xdf", two}, {"data.txt", "\xEF\xBB\xBF\"caf\xC3\xA9\",\"x\"\r\n"}},
       {"-e", "d.xdf"},
       0,
       {},
       "out.pdb",
       "\"caf\xE9\",\"x\"\r\n"},
      {"the code page without a byte-order mark",
       {{"d.xdf", two}, {"data.txt", "\"caf\xE9\",\"x\"\r\n"}},
       {"-e", "d.xdf"},
       0,
       {},
       "out.pdb",
       "\"caf\xE9\",\"x\"\r\n"},
      {"text holding \\n as characters, imported to classic text",
       {{"p.xdf", kBackslashXdf}, {"p.csv", kBackslashCsv}},
       {"-i", "p.pdb"},
       3,
       {"'p.txt' line 1, record 1, field 'Note': value 'C:\\new\\quotes' holds a backslash and "
        "q, n or r",
        "--format=csv"},
       "p.txt",
       "\"C:\\new\\quotes\"\r\n",
       {},
       kMakeBackslashPdb},
      {"text holding \\n as characters, imported to CSV",
       {{"p.xdf", kBackslashXdf}, {"p.csv", kBackslashCsv}},
       {"-i", "p.pdb", "--format=csv", "--no-bom", "-o", "csv"},
       0,
       {},
       "csv/p.csv",
       kBackslashCsv,
       {},
       kMakeBackslashPdb},
      {"text holding \\n as characters, --strict",
       {{"p.xdf", kBackslashXdf}, {"p.csv", kBackslashCsv}},
       {"-i", "p.pdb", "--strict"},
       1,
       {"--strict: 'p.txt' line 1, record 1, field 'Note'"},
       "",
       "",
       {},
       kMakeBackslashPdb},
  });
}

// Covers losses that come from the definition or the settings instead of the data. Names that are
// too long are cut and named with status 3, while a code page or pattern that cannot be used ends
// the run with 2 and writes nothing.
TEST(NotCarriedValues, DefinitionsAndSettingsThatLoseValuesAreNamedOrRefused) {
  // "Price" is five bytes and is stored as "Pric". The CSV and JSON rows use the full spelling in
  // their data, so matching has to work with the name as the definition gives it, not just with
  // the cut one. The CSV row also swaps the columns and still gets "a","3" back.
  const std::string price = Definition("data.txt", "\"Name\",0,\"Price\",4", 2);
  const std::string dates = TwoColumns("Date", 2);
  // This date is readable under the default settings, so in the rows with a bad code page or
  // pattern the setting alone can be the cause of the refusal.
  const std::string date_data = "\"a\",\"3/14/2024\"\r\n";
  CheckRows({
      {"field name longer than four bytes",
       {{"d.xdf", price}, {"data.txt", "\"a\",\"3\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"Field name 'Price' of the definition 'd.xdf' is cut to 'Pric'"},
       "out.pdb",
       "\"a\",\"3\"\r\n"},
      {"CSV header with the definition's spelling",
       {{"d.xdf", Definition("data.csv", "\"Name\",0,\"Price\",4", 2)},
        {"data.csv", "Price,Name\r\n3,a\r\n"}},
       {"-e", "d.xdf", "--format=csv"},
       3,
       {"is cut to 'Pric'"},
       "out.pdb",
       "\"a\",\"3\"\r\n"},
      {"JSON record with the definition's spelling",
       {{"d.xdf", Definition("data.json", "\"Name\",0,\"Price\",4", 2)},
        {"data.json", R"([{"Name":"a","Price":3}])"}},
       {"-e", "d.xdf", "--format=json"},
       3,
       {"is cut to 'Pric'"},
       "out.pdb",
       "\"a\",\"3\"\r\n"},
      {"database name longer than 31 bytes",
       {{"d.xdf", Definition("data.txt", "\"Name\",0", 1, std::string(40, 'n'))},
        {"data.txt", "\"a\"\r\n"}},
       {"-e", "d.xdf"},
       3,
       {"Database name shortened to 31 bytes"},
       "out.pdb",
       "\"a\"\r\n"},
      {"--codepage that is no ANSI code page",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf", "--codepage", "UTF-16"},
       2,
       {"--codepage: the code page 'UTF-16' is not an ANSI code page"},
       ""},
      {"DUVODUVO_CODEPAGE that is no ANSI code page",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf"},
       2,
       {"DUVODUVO_CODEPAGE: the code page 'UTF-16' is not an ANSI code page"},
       "",
       "",
       {"DUVODUVO_CODEPAGE=UTF-16"}},
      {"date pattern of other letters",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf"},
       2,
       {"DUVODUVO_SHORT_DATE: the date pattern 'YYYY-MM-DD'"},
       "",
       "",
       {"DUVODUVO_SHORT_DATE=YYYY-MM-DD"}},
      {"date pattern with minutes for months",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf", "--format=text"},
       2,
       {"DUVODUVO_SHORT_DATE: the date pattern 'dd/mm/yyyy'"},
       "",
       "",
       {"DUVODUVO_SHORT_DATE=dd/mm/yyyy"}},
      {"12-hour time pattern without AM/PM",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf"},
       2,
       {"DUVODUVO_LONG_TIME: the time pattern 'h:mm:ss'"},
       "",
       "",
       {"DUVODUVO_LONG_TIME=h:mm:ss"}},
      {"time pattern with months for minutes",
       {{"d.xdf", dates}, {"data.txt", date_data}},
       {"-e", "d.xdf"},
       2,
       {"DUVODUVO_LONG_TIME: the time pattern 'HH:MM'"},
       "",
       "",
       {"DUVODUVO_LONG_TIME=HH:MM"}},
      {"patterns of their own letters",
       {{"d.xdf", dates}, {"data.txt", "\"a\",\"14.03.2024\"\r\n"}},
       {"-e", "d.xdf"},
       0,
       {},
       "out.pdb",
       "\"a\",\"14.03.2024\"\r\n",
       {"DUVODUVO_SHORT_DATE=dd.MM.yyyy", "DUVODUVO_LONG_TIME=HH:mm"}},
  });
}

TEST(NotCarriedValues, RecordSizesAndEmptyDatabasesRoundTrip) {
  const std::string three = Definition("data.txt", "\"A\",0,\"B\",0,\"C\",0", 3);
  // A text field holds at most 32767 bytes, so a record near the limit of 65505 has to be spread
  // over several fields. With last = 2000 the text is 66000 bytes and the record 66032, which is
  // too large; with last = 1000 the text is 65000, 505 below the limit.
  const auto record_of = [](std::size_t last) {
    return "\"" + std::string(32000, 'a') + "\",\"" + std::string(32000, 'b') + "\",\"" +
           std::string(last, 'c') + "\"\r\n";
  };
  // e.txt is empty, so e.pdb gets no records. The row first makes the database and converts it
  // back with --save-definition, then checks that -e on e.xdf still works after that.
  const std::string empty_xdf =
      "\"e.txt\"\r\n\"e.pdb\"\r\n\"Db\",\"DATA\",\"QMnc\",1\r\n\"Note\",0\r\n";
  CheckRows({
      {"record larger than Palm OS holds",
       {{"d.xdf", three}, {"data.txt", "\"x\",\"y\",\"z\"\r\n" + record_of(2000)}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 2",
        "record 2 at 'data.txt' line 2 makes 66032 bytes, more than the 65505 a Palm OS record "
        "can hold"},
       ""},
      {"record just under what Palm OS holds",
       {{"d.xdf", three}, {"data.txt", record_of(1000)}},
       {"-e", "d.xdf"},
       0,
       {},
       "out.pdb"},
      {"database without records, definition saved and converted back",
       {{"e.xdf", empty_xdf}, {"e.txt", ""}},
       {"-e", "e.xdf"},
       0,
       {},
       "e.pdb",
       "",
       {},
       {{"-e", "e.xdf"}, {"-i", "e.pdb", "--save-definition"}}},
      {"definition without fields and a data file with values",
       {{"d.xdf", Definition("data.txt", "", 0)}, {"data.txt", "\"a\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"The definition lists no fields, so the data file 'data.txt' cannot be read"},
       ""},
  });
}

TEST(NotCarriedValues, ExportErrorsNameTheLineRecordFieldValueAndLimit) {
  // An icon number can fail in two ways: 40000 is a number outside -32768 to 32767 and gives
  // Overflow, while abc is no number and gives Type mismatch. Both stop the run, unlike 3.5 in
  // ExportValueRows, which is rounded and named.
  const std::string icons = TwoColumns("Icon", 4);
  CheckRows({
      {"icon number past 16 bits in record 1 of 4",
       {{"d.xdf", icons},
        {"data.txt", "\"a\",\"40000\"\r\n\"b\",\"1\"\r\n\"c\",\"2\"\r\n\"d\",\"3\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 1\nErr=Overflow (6)\nat 'data.txt' line 1, record 1, field 'Icon', value "
        "'40000': an icon number is a whole number from -32768 to 32767"},
       ""},
      {"icon number that is text",
       {{"d.xdf", icons}, {"data.txt", "\"a\",\"1\"\r\n\"b\",\"2\"\r\n\"c\",\"abc\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 3\nErr=Type mismatch (13)\nat 'data.txt' line 3, record 3, field 'Icon', "
        "value 'abc'"},
       ""},
      {"text longer than a field holds, after an empty line",
       {{"d.xdf", Definition("data.txt", "\"Name\",0", 1)},
        {"data.txt", "\"a\"\r\n\r\n\"" + std::string(40000, 'x') + "\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       {"Error in Line 3\nErr=Overflow (6)\nat 'data.txt' line 3, record 2, field 'Name', value "
        "'xxxx",
        "...': a text field holds at most 32767 bytes in the code page"},
       ""},
  });
}

// A picture that cannot be decoded and a text value that cannot be written both have to end a
// --strict run with 1. The batch rows expect the loss in the summary on standard output, as
// "partial" with status 3 or "failed" with status 1, and their empty message lists require silence
// on standard error.
TEST(NotCarriedValues, StrictFailsTheRunOnEveryKindOfLossAndTheBatchTellsIt) {
  // A 1 x 1 bitmap of 32 bits per pixel, which Palm OS does not define.
  const testing_pdb::Bytes undrawable = {0, 1, 0, 1,    0, 4, 0, 0, 32, 2,
                                         0, 0, 0, 0xFF, 0, 0, 1, 2, 3,  4};
  // The database has one record with one picture field. Its bytes are passed to the rows as a
  // string built from a begin and end pair, which keeps zero bytes that would cut a C string
  // short.
  const testing_pdb::Bytes pictures = testing_pdb::BuildPdb({{{"Pict", 5, undrawable}}});
  CheckRows({
      {"picture that cannot be drawn, -i --strict",
       {{"pics.pdb", std::string(pictures.begin(), pictures.end())}},
       {"-i", "pics.pdb", "--strict"},
       1,
       {"--strict: ", "record 1, field 1: its picture cannot be decoded"},
       ""},
      {"text holding \\n as characters, --batch",
       {{"p.xdf", kBackslashXdf}, {"p.csv", kBackslashCsv}},
       {"--batch", "p.pdb"},
       3,
       {},
       "p.txt",
       "\"C:\\new\\quotes\"\r\n",
       {},
       kMakeBackslashPdb,
       {"partial: 0 of 1 records left out, 1 value not carried across: 'p.txt' line 1, record 1, "
        "field 'Note'"}},
      {"text holding \\n as characters, --batch --strict",
       {{"p.xdf", kBackslashXdf}, {"p.csv", kBackslashCsv}},
       {"--batch", "--strict", "p.pdb"},
       1,
       {},
       "",
       "",
       {},
       kMakeBackslashPdb,
       {"failed: Error: --strict: 'p.txt' line 1, record 1, field 'Note'"}},
      {"--strict with --salvage",
       {{"pics.pdb", std::string(pictures.begin(), pictures.end())}},
       {"-i", "pics.pdb", "--strict", "--salvage"},
       2,
       {"--strict and --salvage cannot be combined"},
       ""},
  });
}

}  // namespace
}  // namespace quillmate
