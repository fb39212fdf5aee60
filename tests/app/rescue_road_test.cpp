// The long options, run from outside: --help, --version, --info, --check, --salvage,
// --output, --save-definition and --batch, on this product's databases, on another
// product's database (a memo database made by Perl's Palm::PDB) and on damaged copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sample_database.h"
#include "bitmap/picture_file.h"
#include "pdb/qlmt.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "version_info.h"

namespace quillmate {
namespace {

using testing::LinesOf;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::SampleDatabase;
using testing::TempFolder;
using testing::WriteBytes;

const std::string kMemoFixture = std::string(QM_FIXTURES_DIR) + "/memo.pdb";

// Reads four bytes with the highest first: 00 00 01 2C gives 300. The cast to unsigned char keeps
// a byte of 0x80 or more from spreading its sign over the higher bits. There is no bounds check,
// so at + 4 must not pass the end of the bytes.
std::uint32_t UInt32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k)
    value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

// The body offset of record `i` (1-based) in a database's bytes.
std::size_t RecordAt(const std::string& bytes, int i) {
  // The record list starts after the 78-byte header and has 8 bytes per entry, the first four
  // being the body's offset. Record 3's entry is therefore at 78 + 16 = 94.
  return UInt32At(bytes, 78 + 8 * static_cast<std::size_t>(i - 1));
}

// The sample database's bytes, with `change` applied.
std::string SampleBytes(const std::function<void(std::string&)>& change = {}) {
  std::string bytes;
  {
    // SaveDatabase writes to a path, so the bytes go through a file in a scratch folder that is
    // needed just for this block.
    TempFolder scratch;
    SampleDatabase()->SaveDatabase(scratch.File("sample.pdb"));
    bytes = ReadBytes(scratch.File("sample.pdb"));
  }
  // The default argument is an empty function, which tests false here; calling it would throw.
  if (change) change(bytes);
  return bytes;
}

// Record `i`'s field count made larger than the file can hold.
void BreakFieldCount(std::string& bytes, int i) {
  // The count takes two bytes with the high one first. With seven fields it becomes 0x7F07, or
  // 32519, whose 8-byte descriptors would need 260152 bytes.
  bytes[RecordAt(bytes, i)] = 0x7F;
}

// The first picture field of record 2 (Pic, its first field) given a negative width.
void BreakPicture(std::string& bytes) {
  // A body is a 2-byte field count, 8 bytes of descriptor per field, then the values. With seven
  // fields the first value starts 58 bytes into the record. Just the low byte of the count is
  // read, which is enough below 256 fields.
  const std::size_t record = RecordAt(bytes, 2);
  const std::size_t fields = static_cast<unsigned char>(bytes[record + 1]);
  const std::size_t data = record + 2 + 8 * fields;
  // The picture starts with its width, high byte first. 0xFFF0 read as a signed 16-bit number is
  // -16, the width that the expected messages quote as "-16 x 4 pixels".
  bytes[data] = static_cast<char>(0xFF);
  bytes[data + 1] = static_cast<char>(0xF0);
}

// The header says the file has an application-info block.
void AddAppInfoOffset(std::string& bytes) {
  // Bytes 52 to 55 of the header hold the block's offset with the high byte first, and zero means
  // there is none. Setting the last of them is enough to make it nonzero.
  bytes[55] = 0x10;
}

// Record 2 holds a Date far past the range of dates: the date field of record 1 is the
// third; this is record 1's, moved out of range.
void BreakDate(std::string& bytes) {
  const std::size_t record = RecordAt(bytes, 1);
  // Skips the field count and seven descriptors, 2 + 56 bytes, to reach the first value. The seven
  // is fixed here, so a change in the sample's number of fields would put the damage in the wrong
  // place.
  std::size_t data = record + 2 + 8 * 7;
  // Note (its size, padded), Done (2 bytes), then the Date.
  const std::size_t note_size = static_cast<unsigned char>(bytes[record + 2 + 6]) << 8 |
                                static_cast<unsigned char>(bytes[record + 2 + 7]);
  // A value of odd length is padded to an even one: a note of 5 bytes moves the position by 5 + 1,
  // and Done adds 2 more.
  data += note_size + note_size % 2 + 2;
  bytes[data] = 0x7F;
}

TEST(LongOptions, HelpVersionAndMistakes) {
  TempFolder folder;
  // Built from the constants in version_info.h, so a new version number needs no change here. In
  // version::kMajor the name before the colons is looked up among namespaces and types alone, so
  // the variable of the same name does not hide it.
  const std::string version = "duvoduvo (Quillmate File Conversion Utility) " +
                              std::to_string(version::kMajor) + "." +
                              std::to_string(version::kMinor) + "." +
                              std::to_string(version::kRevision) + " " + version::kComment + "\n";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out_part;  // expected in standard output
    std::string err_part;  // expected in standard error
  };
  // No x.pdb is ever written to the folder. The runs still end with 0 or 2 and the expected text,
  // so these answers don't depend on the file being there.
  const std::vector<Case> cases = {
      {{"--help"}, 0, "--save-definition", ""},
      {{"-i", "x.pdb", "--help"}, 0, "Exit status:", ""},
      {{"--version"}, 0, version, ""},
      {{"--frobnicate", "x.pdb"}, 2, "", "unknown option --frobnicate"},
      {{"--info"}, 2, "", "need a file name"},
      {{"--info", "--check", "x.pdb"}, 2, "", "cannot be combined"},
      {{"--json", "--check", "x.pdb"}, 2, "", "--json goes with --info"},
      {{"-e", "x.xdf", "--salvage"}, 2, "", "go with -i or --batch"},
      {{"--batch", "--jobs", "0", "x.pdb"}, 2, "", "--jobs takes a whole number"},
      {{"--batch", "--jobs"}, 2, "", "--jobs needs a value"},
      {{"-i", "x.pdb", "-o"}, 2, "", "-o needs a value"},
      {{"--info=x.pdb"}, 2, "", "--info takes no value"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunProgram(folder, c.args);
    const std::string line = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << line << run.err;
    // An empty part demands an empty stream, not just any output. Help and version must leave
    // standard error clean, and a mistake must print nothing to standard output.
    if (c.out_part.empty()) {
      EXPECT_EQ(run.out, "") << line;
    } else {
      EXPECT_NE(run.out.find(c.out_part), std::string::npos) << line << run.out;
    }
    if (c.err_part.empty()) {
      EXPECT_EQ(run.err, "") << line;
    } else {
      EXPECT_NE(run.err.find(c.err_part), std::string::npos) << line << run.err;
    }
  }
}

// One file and what three looks at it must give: --info, --info --json and --check. The bytes are
// written under the name, which comes back in the reports, so the two have to agree.
struct LookCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> info_parts;  // lines expected in --info's report
  nlohmann::json json_fields;           // members of --info --json's object, with their values
  int check_exit;
  std::vector<std::string> check_lines;  // --check's report, in full
};

std::vector<LookCase> LookCases() {
  const std::string memo = ReadBytes(kMemoFixture);
  // The cases go from a whole database to a stub. The memo database counts 0 records as whole
  // because it belongs to another product, while the one with an application-info block reads
  // whole and is still refused. The stub is built with its length, 8, because its three trailing
  // NULs would otherwise be lost.
  return {
      {"sample.pdb",
       SampleBytes(),
       {"Name:         Sample Notes\n", "Type:         DATA\n", "Creator:      QMte\n",
        "Attributes:   0x0008 (backup)\n",
        "Created:      2027-05-07 04:58:40 (placeholder bytes written by this program, not a "
        "real date)\n",
        "Backed up:    never\n", "Records:      3 (3 read whole)\n",
        "  Note  AlphaNumeric  in 3 records\n", "  Pic   DINK          in 2 records\n",
        "Pictures:     2 (depth 1, 8; largest ", "Convertible:  yes\n"},
       {{"file", "sample.pdb"}, {"records_whole", 3}, {"convertible", true}, {"verdict", "yes"}},
       0,
       {"sample.pdb: whole (3 records)"}},
      {"memo.pdb",
       memo,
       {"Name:         MemoDB\n", "Creator:      memo\n", "Created:      2001-09-09 01:46:40\n",
        "Records:      3 (0 read whole)\n",
        "Convertible:  no: not a database of this product (type DATA, creator memo)\n"},
       {{"file", "memo.pdb"},
        {"records_whole", 0},
        {"convertible", false},
        {"verdict", "not a database of this product (type DATA, creator memo)"}},
       1,
       {"memo.pdb: not a database of this product (type DATA, creator memo)"}},
      {"appinfo.pdb",
       SampleBytes(AddAppInfoOffset),
       {"Records:      3 (3 read whole)\n",
        "Convertible:  no: refused: it has an application-info block\n"},
       {{"records_whole", 3},
        {"convertible", false},
        {"verdict", "refused: it has an application-info block"}},
       1,
       {"appinfo.pdb: refused: it has an application-info block"}},
      {"two-damaged.pdb",
       SampleBytes([](std::string& b) {
         // The three changes overwrite bytes in place and move nothing, so the record offsets stay
         // valid from one to the next. Records 1 and 3 become unreadable. Record 2 loses its
         // picture but still counts as whole, hence 1 whole record, and "2 of 3 records" beside "1
         // picture" in the verdict.
         BreakFieldCount(b, 3);
         BreakPicture(b);
         BreakDate(b);
       }),
       {"Records:      3 (1 read whole)\n",
        "Damage:       record 1, field 3: its date cannot be read (Overflow)\n",
        "Convertible:  no: damaged: 2 of 3 records cannot be read, 1 picture cannot be "
        "decoded (--salvage imports the rest)\n"},
       {{"records_whole", 1},
        {"convertible", false},
        {"damage",
         {{{"record", 1},
           {"field", 3},
           {"description", "record 1, field 3: its date cannot be read (Overflow)"},
           {"record_left_out", true},
           {"kind", "record left out"}},
          {{"record", 2},
           {"field", 1},
           {"description",
            "record 2, field 1: its picture cannot be decoded (Palm bitmap has an invalid size "
            "of -16 x 4 pixels); the field is left empty"},
           {"record_left_out", false},
           {"kind", "picture left empty"}},
          {{"record", 3},
           {"field", 0},
           {"description", "record 3: its field descriptors run past the end of the file"},
           {"record_left_out", true},
           {"kind", "record left out"}}}}},
       1,
       {"two-damaged.pdb: record 1, field 3: its date cannot be read (Overflow)",
        "two-damaged.pdb: record 2, field 1: its picture cannot be decoded (Palm bitmap has an "
        "invalid size of -16 x 4 pixels); the field is left empty",
        "two-damaged.pdb: record 3: its field descriptors run past the end of the file",
        "two-damaged.pdb: damaged: 2 of 3 records cannot be read, 1 picture cannot be decoded "
        "(--salvage imports the rest)"}},
      {"short.pdb",
       std::string("SHORT\0\0\0", 8),
       {"File:         short.pdb (8 bytes)\n",
        "Convertible:  no: damaged: it is shorter than the 78-byte header\n"},
       {{"file", "short.pdb"},
        {"size", 8},
        {"damage", nlohmann::json::array()},
        {"convertible", false},
        {"verdict", "damaged: it is shorter than the 78-byte header"}},
       1,
       {"short.pdb: damaged: it is shorter than the 78-byte header"}},
  };
}

TEST(LongOptions, InfoAndCheckDescribeEachKindOfFile) {
  TempFolder folder;
  for (const LookCase& c : LookCases()) {
    WriteBytes(folder.File(c.name), c.bytes);
    const RunResult info = RunProgram(folder, {"--info", c.name});
    // --info succeeds for a damaged or foreign file too, since describing it is the whole task.
    // The verdict shows in the exit status of --check, further down.
    EXPECT_EQ(info.exit_code, 0) << c.name << info.err;
    for (const std::string& part : c.info_parts) {
      EXPECT_NE(info.out.find(part), std::string::npos) << c.name << " lacks " << part << "\n"
                                                        << info.out;
    }
    const RunResult json = RunProgram(folder, {"--info", "--json", c.name});
    EXPECT_EQ(json.exit_code, 0) << c.name;
    ASSERT_TRUE(json.out.ends_with("}\n")) << c.name << " " << json.out;
    // With its last argument false, parse returns a discarded value on bad input and does not
    // throw. The next check then fails with the output shown.
    const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << c.name << " " << json.out;
    for (const auto& [key, value] : c.json_fields.items()) {
      // A missing member is read as null, so it fails the comparison with its name and no
      // exception is thrown. value() needs an object, which the check above has made sure of.
      EXPECT_EQ(parsed.value(key, nlohmann::json()), value) << c.name << ": " << key;
    }

    const RunResult check = RunProgram(folder, {"--check", c.name});
    EXPECT_EQ(check.exit_code, c.check_exit) << c.name << check.err;
    std::string expected;
    for (const std::string& line : c.check_lines) expected += line + "\n";
    // The whole report is compared, so an extra or a missing line fails, as does a different order
    // of the damage.
    EXPECT_EQ(check.out, expected) << c.name;
  }
  // Nothing was written beside the files looked at.
  std::size_t entries = 0;
  // The inputs all end in .pdb and stay in the folder, so a file with another extension would be a
  // data file, picture or definition that a look has left behind.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    entries += entry.path().extension() == ".pdb" ? 0 : 1;
  }
  EXPECT_EQ(entries, 0u);
}

TEST(LongOptions, InfoOfAMissingFileFails) {
  TempFolder folder;
  const RunResult run = RunProgram(folder, {"--check", "absent.pdb"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("File not found: absent.pdb"), std::string::npos) << run.err;
}

TEST(LongOptions, SalvageKeepsEveryWholeRecordExactlyAndExitsThree) {
  // The undamaged copy is converted in a folder of its own, and its output is the measure for what
  // the salvage of the damaged copy must keep.
  TempFolder whole, damaged;
  WriteBytes(whole.File("sample.pdb"), SampleBytes());
  ASSERT_EQ(RunProgram(whole, {"-i", "sample.pdb"}).exit_code, 0);
  const std::vector<std::string> lines = LinesOf(ReadBytes(whole.File("sample.txt")));
  // The lines are indexed up to lines[2] below, so a shorter file must stop the test here.
  ASSERT_EQ(lines.size(), 3u);

  WriteBytes(damaged.File("sample.pdb"),
             SampleBytes([](std::string& b) { BreakFieldCount(b, 2); }));
  // Without --salvage the damaged database fails whole, as ever, and writes nothing.
  const RunResult strict = RunProgram(damaged, {"-i", "sample.pdb"});
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(damaged.File("sample.txt")));

  const RunResult salvaged = RunProgram(damaged, {"-i", "sample.pdb", "--salvage"});
  // Status 3 tells a salvage that lost something from a full success, 0, and from a failure, 1.
  EXPECT_EQ(salvaged.exit_code, 3) << salvaged.err;
  EXPECT_EQ(ReadBytes(damaged.File("sample.txt")), lines[0] + "\r\n" + lines[2] + "\r\n");
  // The underscore in Pic_ stands for the NUL that ends the 4-byte field name. The number is the
  // record's place in the database, and record 2's picture must not be written at all.
  EXPECT_EQ(ReadBytes(damaged.File("sample-Pic_-00001.bmp")),
            ReadBytes(whole.File("sample-Pic_-00001.bmp")));
  EXPECT_FALSE(std::filesystem::exists(damaged.File("sample-Pic_-00002.bmp")));
  const std::string reason = "record 2: its field descriptors run past the end of the file";
  // The reason is expected twice: with its consequence in brackets as the record is met, and
  // without it in the closing list.
  EXPECT_NE(salvaged.err.find("duvoduvo: " + reason + " (record left out)\n"), std::string::npos)
      << salvaged.err;
  // Listed again at the end of the run.
  EXPECT_TRUE(salvaged.err.ends_with(
      "duvoduvo: salvaged 2 of 3 records into sample.txt; 1 record left out:\n"
      "duvoduvo:   " +
      reason + "\n"))
      << salvaged.err;
}

TEST(LongOptions, SalvageLeavesAPictureItCannotDecodeEmpty) {
  TempFolder whole, damaged;
  WriteBytes(whole.File("sample.pdb"), SampleBytes());
  ASSERT_EQ(RunProgram(whole, {"-i", "sample.pdb"}).exit_code, 0);
  const std::vector<std::string> lines = LinesOf(ReadBytes(whole.File("sample.txt")));

  WriteBytes(damaged.File("sample.pdb"), SampleBytes(BreakPicture));
  const RunResult salvaged = RunProgram(damaged, {"-i", "sample.pdb", "--salvage"});
  // All three records are kept here, yet the status is 3, because a picture left empty is a loss
  // as well.
  EXPECT_EQ(salvaged.exit_code, 3) << salvaged.err;
  // Record 2 stores its picture first, but its line starts with the text "second": the columns do
  // not follow the field order of the single record. Apart from the picture, the values have to
  // survive.
  const std::string empty_picture = "\"second\",\"\",\"\",\"\",\"-2\",\"\",\"\"";
  EXPECT_EQ(ReadBytes(damaged.File("sample.txt")),
            lines[0] + "\r\n" + empty_picture + "\r\n" + lines[2] + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(damaged.File("sample-Pic_-00002.bmp")));
  EXPECT_NE(salvaged.err.find("record 2, field 1: its picture cannot be decoded"),
            std::string::npos)
      << salvaged.err;
}

TEST(LongOptions, OutputFolderAndSavedDefinitionConvertBack) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));
  // Neither out nor out/text exists yet, so the run has to make both levels.
  const RunResult run =
      RunProgram(folder, {"-i", "sample.pdb", "-o", "out/text", "--save-definition"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The text names its pictures by the folder as it was given, so the expected text is made for
  // out/text/sample.
  EXPECT_EQ(ReadBytes(folder.File("out/text/sample.txt")), testing::SampleText("out/text/sample"));
  EXPECT_TRUE(std::filesystem::exists(folder.File("out/text/sample-Pic_-00002.bmp")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("sample.txt")));

  // The definition converts the text back into the database it came from.
  std::filesystem::rename(folder.File("sample.pdb"), folder.File("original.pdb"));
  // The export writes sample.pdb into the folder the program runs in, not beside the definition.
  // The original was renamed first, or it would be overwritten and there would be nothing to
  // compare with.
  const RunResult back = RunProgram(folder, {"-e", "out/text/sample.xdf"});
  ASSERT_EQ(back.exit_code, 0) << back.err;
  QLMT qlmt;
  // Both databases are opened and their contents compared, not the bytes of the two files.
  EXPECT_EQ(testing::Contents(*qlmt.OpenDatabase(folder.File("sample.pdb")), true),
            testing::Contents(*qlmt.OpenDatabase(folder.File("original.pdb")), true));

  // --output with a definition moves its data file into the folder.
  const RunResult again = RunProgram(folder, {"-i", "out/text/sample.xdf", "--output", "other"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  // The picture names inside the text have to follow the data file to the new folder, so the
  // expected text is made for other/sample.
  EXPECT_EQ(ReadBytes(folder.File("other/sample.txt")), testing::SampleText("other/sample"));
}

// The definition saved beside a CSV or JSON data file (with PNG pictures) names that file,
// and exporting through it in the same form gives back the database, alone and in a batch.
TEST(LongOptions, SavedDefinitionOfEachFormConvertsBack) {
  // The cases mix the spellings --format=csv and --format json, the order of the options, and
  // single runs with batches. All of them must lead to the same files under out.
  const struct {
    std::vector<std::string> args;
    const char* format;
  } cases[] = {
      {{"-i", "sample.pdb", "--format=csv", "--pictures=png", "--save-definition", "-o", "out"},
       "csv"},
      {{"-i", "sample.pdb", "--save-definition", "--format", "json", "--pictures", "png", "-o",
        "out"},
       "json"},
      {{"--batch", "--save-definition", "--format=csv", "--pictures=png", "-o", "out",
        "sample.pdb"},
       "csv"},
      {{"--batch", "--format=json", "--pictures=png", "--save-definition", "--output=out",
        "sample.pdb"},
       "json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.format);
    TempFolder folder;
    SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));
    const RunResult run = RunProgram(folder, c.args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string data = std::string("out/sample.") + c.format;
    EXPECT_TRUE(std::filesystem::exists(folder.File(data)));
    EXPECT_TRUE(std::filesystem::exists(folder.File("out/sample-Pic_-00002.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out/sample-Pic_-00002.bmp")));
    const std::string definition = ReadBytes(folder.File("out/sample.xdf"));
    // The first line of the definition is the data file's path in quotes, with the folder as
    // given: "out/sample.csv" for CSV. Without a line end, find gives npos and the whole text is
    // compared, which fails too.
    EXPECT_EQ(definition.substr(0, definition.find("\r\n")), "\"" + data + "\"");

    std::filesystem::rename(folder.File("sample.pdb"), folder.File("original.pdb"));
    // The form is given again for the way back, so that the data file is read in the form it was
    // written in.
    const RunResult back =
        RunProgram(folder, {"-e", "out/sample.xdf", std::string("--format=") + c.format});
    ASSERT_EQ(back.exit_code, 0) << back.err;
    QLMT qlmt;
    EXPECT_EQ(testing::Contents(*qlmt.OpenDatabase(folder.File("sample.pdb")), true),
              testing::Contents(*qlmt.OpenDatabase(folder.File("original.pdb")), true));
  }
}

TEST(LongOptions, OutputFolderThatCannotBeMadeFailsClearly) {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("sample.pdb"));
  // A plain file already has the name, so no folder can be made there. The status is 1, not 2: the
  // command line was right and the run failed.
  WriteBytes(folder.File("taken"), "a file");
  const RunResult run = RunProgram(folder, {"-i", "sample.pdb", "-o", "taken"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("The output folder taken cannot be made"), std::string::npos) << run.err;
}

// Every file under `root`, by path inside it, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& root) {
  // Paths are kept relative to the root, so that the same file in two trees has the same key.
  // Folders themselves are left out.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), root).string()] =
          ReadBytes(entry.path().string());
    }
  }
  return files;
}

TEST(Batch, TwoHundredDatabasesOnTwoThreadsMatchOneByOneRuns) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("in"));
  constexpr int kDatabases = 200;
  for (int n = 0; n < kDatabases; ++n) {
    std::unique_ptr<qmDatabase> db = SampleDatabase();
    db->SetName("Sample " + std::to_string(n));
    // Database n gets n % 4 extra records, so the record counts run from 3 to 6 and the databases
    // differ in size as well as in name.
    for (int extra = 0; extra < n % 4; ++extra) {
      auto record = std::make_shared<qmRecord>();
      testing::AddValue(*record, "Note", kAlphaNumeric, Variant("extra " + std::to_string(n)));
      // The length 4 keeps the NUL in the field name, as in the name Pic_ that the sample's
      // picture files carry. Without it this would be a different field. AddValue gives access to
      // the new field, whose depth is then set to 8.
      testing::AddValue(*record, std::string("Pic\0", 4), kDINK, Variant(testing::ColourPicture()))
          ->Depth = 8;
      db->Records.AddRecord(record);
    }
    char name[32];
    // Three digits make the order by name the same as the order by number, which the expected
    // report relies on.
    std::snprintf(name, sizeof name, "in/db%03d.pdb", n);
    db->SaveDatabase(folder.File(name));
  }

  const RunResult batch = RunProgram(folder, {"--batch", "--jobs", "2", "-o", "batch", "in"});
  EXPECT_EQ(batch.exit_code, 0) << batch.err;
  EXPECT_EQ(batch.err, "");  // no progress line: standard error is no terminal
  std::string expected_out;
  for (int n = 0; n < kDatabases; ++n) {
    char line[64];
    // The report must be in name order whichever thread finishes first. For n = 7 the line has 3 +
    // 3 = 6 records.
    std::snprintf(line, sizeof line, "in/db%03d.pdb\t%d records\tok\n", n, 3 + n % 4);
    expected_out += line;
  }
  expected_out += "200 files: 200 converted, 0 partial, 0 failed\n";
  EXPECT_EQ(batch.out, expected_out);

  // One shell runs the program once per database.
  const RunResult one_by_one = testing::RunShell(
      folder, "for f in in/*.pdb; do \"$QM\" -i \"$f\" -o single || exit 1; done");
  // The loop ends with 1 at the first run that fails, so status 0 means that all the databases
  // were converted singly.
  ASSERT_EQ(one_by_one.exit_code, 0) << one_by_one.err;
  const auto batch_files = FilesUnder(folder.File("batch"));
  // There is one text per database, two pictures from each sample, and one for each extra record.
  // Every four databases add 0 + 1 + 2 + 3 = 6 extras, so the sum is 200 + 400 + 300 = 900 files.
  EXPECT_EQ(batch_files.size(), 200u + 2 * 200u + 200u / 4 * (0 + 1 + 2 + 3));
  // The data files name their pictures by the folder given, so each side names its own.
  for (auto [name, bytes] : FilesUnder(folder.File("single"))) {
    if (name.ends_with(".txt")) {
      // The search starts anew after each replacement. It comes to an end because "batch/" does
      // not contain "single/", whose length is the 7 below. The bytes changed are this loop's own
      // copy.
      for (std::size_t at; (at = bytes.find("single/")) != std::string::npos;) {
        bytes.replace(at, 7, "batch/");
      }
    }
    const auto found = batch_files.find(name);
    // Must stop the test when the file is missing, because the next line reads through the
    // iterator.
    ASSERT_NE(found, batch_files.end()) << name;
    EXPECT_EQ(found->second, bytes) << name;
  }
}

TEST(Batch, EachFileGetsItsLineAndTheWorstResultIsTheExitStatus) {
  TempFolder folder;
  WriteBytes(folder.File("good.pdb"), SampleBytes());
  WriteBytes(folder.File("damaged.pdb"),
             SampleBytes([](std::string& b) { BreakFieldCount(b, 2); }));
  WriteBytes(folder.File("memo.pdb"), ReadBytes(kMemoFixture));
  std::filesystem::create_directory(folder.File("copy"));
  // A second database with the base name good, so that both would be written to the same data file
  // once -o puts them in one folder.
  WriteBytes(folder.File("copy/good.pdb"), SampleBytes());

  const RunResult strict = RunProgram(folder, {"--batch", "good.pdb", "damaged.pdb"});
  // One failure makes the status 1, though the other database is converted and gets its line.
  // Without --salvage the damaged one leaves no text behind.
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.out,
            "good.pdb\t3 records\tok\n"
            "damaged.pdb\t-\tfailed: Error: The database damaged.pdb is damaged: record 2: its "
            "field descriptors run past the end of the file. (3)\n"
            "2 files: 1 converted, 0 partial, 1 failed\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("damaged.txt")));

  const RunResult salvaged =
      RunProgram(folder, {"--batch", "--salvage", "damaged.pdb", "good.pdb"});
  // With --salvage the same damage counts as partial, and the status is 3 even though the file
  // after it is whole.
  EXPECT_EQ(salvaged.exit_code, 3);
  EXPECT_EQ(salvaged.out,
            "damaged.pdb\t2 records\tpartial: 1 of 3 records left out\n"
            "good.pdb\t3 records\tok\n"
            "2 files: 1 converted, 1 partial, 0 failed\n");

  // Two databases of one name into one folder: the second does not overwrite the first's.
  const RunResult clash =
      RunProgram(folder, {"--batch", "--jobs", "3", "-o", "out", "good.pdb", "copy", "memo.pdb"});
  // The folder copy stands for the database in it. With three jobs the lines still follow the
  // arguments, and the name out/good.txt goes to the database listed first. The memo database
  // fails by itself without hindering the others.
  EXPECT_EQ(clash.exit_code, 1);
  EXPECT_EQ(clash.out,
            "good.pdb\t3 records\tok\n"
            "copy/good.pdb\t-\tfailed: Error: its data file out/good.txt is written for "
            "good.pdb already\n"
            "memo.pdb\t-\tfailed: Error: The file memo.pdb is not a database of this product "
            "(type DATA, creator memo). (4)\n"
            "3 files: 1 converted, 0 partial, 2 failed\n");

  const RunResult none = RunProgram(folder, {"--batch", "copy/none"});
  // A path that does not exist gets a line in the report like any other file, and the run ends
  // with 1.
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.out.find("copy/none\t-\tfailed: Error: File not found"), std::string::npos)
      << none.out;
}

}  // namespace
}  // namespace quillmate
