// Damaged and unusual databases through the program, one kind a row: the damaged file, what
// --check and --info say of it, what -i and -i --salvage write and their exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sample_database.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using testing::LinesOf;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempFolder;
using testing::WriteBytes;

// Reads four bytes, high byte first, as the file stores them: 00 00 00 66 gives 102. The cast to
// unsigned char matters where char is signed, since a byte above 0x7F would otherwise set the
// upper bits too. The caller must make sure that four bytes follow the offset.
std::uint32_t UInt32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  }
  return value;
}

// Writes the high byte first and overwrites in place. The length never changes, so offsets worked
// out from the intact bytes still hold after a patch.
void PutUInt16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void PutUInt32(std::string& bytes, std::size_t at, std::uint32_t value) {
  PutUInt16(bytes, at, static_cast<std::uint16_t>(value >> 16));
  PutUInt16(bytes, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

// The entry and the body of record `i` (1-based) in a database's bytes.
std::size_t EntryOf(int i) {
  // The header takes 78 bytes and each entry 8, so the entries of records 1, 2 and 3 lie at 78, 86
  // and 94. With three records the list ends at 102.
  return 78 + 8 * static_cast<std::size_t>(i - 1);
}
// Follows the offset in the record's entry, so after a patch to that entry it gives the patched
// place and not the real one.
std::size_t BodyOf(const std::string& bytes, int i) {
  return UInt32At(bytes, EntryOf(i));
}
// The descriptor of field `j` (1-based) of record `i`.
std::size_t DescriptorOf(const std::string& bytes, int i, int j) {
  // Two bytes come before the descriptors, which take 8 bytes each. For record 1 at byte 102, the
  // descriptors of fields 1 and 2 lie at 104 and 112.
  return BodyOf(bytes, i) + 2 + 8 * static_cast<std::size_t>(j - 1);
}

std::string SampleBytes() {
  // The bytes are copied into the result before the scratch folder goes out of scope, so the tests
  // do not depend on it afterwards.
  TempFolder scratch;
  testing::SampleDatabase()->SaveDatabase(scratch.File("sample.pdb"));
  return ReadBytes(scratch.File("sample.pdb"));
}

// What a run writes: the data file's lines, given as lines of the intact database's import
// (numbers from 1) or as text; nothing when the run writes no data file.
struct Written {
  // Positions count from 1 and are those in the intact import. A line in neither list is expected
  // to be absent.
  std::vector<int> intact_lines;
  std::vector<std::pair<int, std::string>> other_lines;  // at position (1-based): this text
  bool nothing = false;
};

// One row of the table. The test applies the damage to a fresh copy of the intact bytes and then
// compares each command's result with the fields here.
struct DamageCase {
  std::string kind;
  std::function<void(std::string&)> damage;
  // The last line is the verdict on the whole file, and the ones before it name the damaged
  // places. The test compares those with --info as well, so a row needs at least the verdict.
  std::vector<std::string> check_lines;  // --check's report after "damaged.pdb: "
  int check_exit;
  std::string info_records;  // --info's Records line after the label
  std::string import_err;    // in -i's standard error
  // In the rows, 0 goes with an undamaged database, 1 with an import that writes no data file, and
  // 3 with a data file written from a damaged one.
  int import_exit;
  Written imported;
  int salvage_exit;
  Written salvaged;
  // Has a default, so that only the row that needs an extra argument spells it out.
  std::vector<std::string> extra_args = {};  // given to both imports
};

const Written kNothing{{}, {}, true};
const Written kAll{{1, 2, 3}, {}, false};

// The line naming record `check` of records 2 and 3, which do not fit together.
std::string Doubtful(std::size_t end2, std::size_t start3, int check) {
  // A field size that is two too large gives end2 = body3 + 2. Setting the two-byte Icon to size 0
  // gives end2 = body3 - 2. Neither reading tells which of the two records is wrong, so the same
  // sentence is expected twice, once for record 2 and once for record 3.
  return "record 2's fields end at byte " + std::to_string(end2) +
         ", but record 3 starts at byte " + std::to_string(start3) +
         ": the size of a field of record 2 or the place of record 3 is damaged; both are "
         "kept, check record " +
         std::to_string(check);
}

std::vector<DamageCase> Cases(const std::string& whole) {
  // Taken from the intact bytes. The damage functions that use these offsets run after this
  // function has returned, which is why they capture them by value.
  const std::size_t body2 = BodyOf(whole, 2);
  const std::size_t body3 = BodyOf(whole, 3);
  const std::string file_end = std::to_string(whole.size());
  const std::string header_damage =
      "damaged: its header or record layout is damaged (--salvage imports the rest)";
  // The record count is the 16-bit number at offset 76. Setting the top bit of 3 gives 0x8003,
  // which is -32765 when signed. A count of 5 would stretch the list to 78 + 8 * 5 = 118, past
  // record 1 at 102, and 0x7F00 is 32512. Offsets 52 and 56 hold the application-info and
  // sort-info offsets, byte 4 of an entry holds the deleted mark, and byte 4 of a descriptor
  // starts the type code.
  return {
      {"negative record count",
       [](std::string& b) { b[76] = static_cast<char>(b[76] | 0x80); },
       {"its header counts -32765 records; its record list holds 3", header_damage},
       1,
       "-32765 as the header counts them; the record list holds 3 (3 read whole)",
       "is damaged: its header counts -32765 records; its record list holds 3. (3)",
       1,
       kNothing,
       3,
       kAll},
      {"record count two too large",
       [](std::string& b) { PutUInt16(b, 76, 5); },
       {"its record list runs into the data (its header counts 5 records, but record 1 starts "
        "at byte 102, after 3 entries)",
        header_damage},
       1,
       "5 as the header counts them; the record list holds 3 (3 read whole)",
       "its record list runs into the data",
       1,
       kNothing,
       3,
       kAll},
      {"record count past the end of the file",
       [](std::string& b) { PutUInt16(b, 76, 0x7F00); },
       {"its record list runs past the end of the file (its header counts 32512 records; the "
        "file holds 3)",
        header_damage},
       1,
       "32512 as the header counts them; the record list holds 3 (3 read whole)",
       "its record list runs past the end of the file",
       1,
       kNothing,
       3,
       kAll},
      {"record count too small",
       [](std::string& b) { PutUInt16(b, 76, 1); },
       {"its header counts 1 record, but its record list holds 3", header_damage},
       1,
       "1 as the header counts them; the record list holds 3 (3 read whole)",
       "its header counts 1 record, but its record list holds 3",
       1,
       kNothing,
       3,
       kAll},
      {"unknown type code",
       [](std::string& b) { PutUInt16(b, DescriptorOf(b, 3, 1) + 4, 9); },
       {"record 3, field 1 has the unknown type code 9; its value is left empty",
        "damaged: 1 field has an unknown type code (--salvage imports the rest)"},
       1,
       "3 (3 read whole)",
       "duvoduvo: record 3, field 1 has the unknown type code 9; its value is left empty\n",
       3,
       {{1, 2}, {{3, "\"\",\"\",\"\",\"\",\"\",\"\",\"\""}}, false},
       3,
       {{1, 2}, {{3, "\"\",\"\",\"\",\"\",\"\",\"\",\"\""}}, false}},
      {"record marked deleted",
       [](std::string& b) { b[EntryOf(2) + 4] = static_cast<char>(0x80); },
       {"whole (3 records, 1 marked deleted)"},
       0,
       "3 (3 read whole, 1 marked deleted)",
       "duvoduvo: record 2 is marked deleted; it is kept (--skip-deleted leaves it out)\n",
       0,
       kAll,
       0,
       kAll},
      {"record marked deleted, --skip-deleted",
       [](std::string& b) { b[EntryOf(2) + 4] = static_cast<char>(0x80); },
       {"whole (3 records, 1 marked deleted)"},
       0,
       "3 (3 read whole, 1 marked deleted)",
       "duvoduvo: record 2 is marked deleted; left out, as --skip-deleted asks\n",
       0,
       {{1, 3}, {}, false},
       0,
       {{1, 3}, {}, false},
       {"--skip-deleted"}},
      {"picture header asking for too many pixels",
       [](std::string& b) {
         // Record 2 has three fields, so its data starts after three descriptors. The picture is
         // field 1, and its data opens with its two dimensions, 16 bits each.
         const std::size_t data = BodyOf(b, 2) + 2 + 8 * 3;
         PutUInt16(b, data, 4000);
         PutUInt16(b, data + 2, 4000);
       },
       {"record 2, field 1: its picture of 4000 x 4000 pixels takes the pictures past what the "
        "file can hold; the field is left empty",
        "damaged: 1 picture cannot be decoded (--salvage imports the rest)"},
       1,
       "3 (3 read whole)",
       "is damaged: record 2, field 1: its picture of 4000 x 4000 pixels takes the pictures "
       "past what the file can hold. (3)",
       1,
       kNothing,
       3,
       {{1, 3}, {{2, "\"second\",\"\",\"\",\"\",\"-2\",\"\",\"\""}}, false}},
      // A size that runs into the next record, or stops short of it, looks the same as a
      // damaged entry of the next record: both records are kept, named, for the user to
      // check (the property test shows the other reading).
      {"field size running past the record",
       [](std::string& b) {
         const std::size_t size = DescriptorOf(b, 2, 1) + 6;
         // The 32-bit read takes in the type and the size, and the cast drops the type again,
         // leaving size + 2. Later fields are then read two bytes late: the note "second" loses
         // its "se" and picks up the 0xFF that begins the Icon's -2, while Icon itself comes from
         // the first two bytes of record 3 and reads as 1.
         PutUInt16(b, size, static_cast<std::uint16_t>(UInt32At(b, size - 2) + 2));
       },
       {Doubtful(body3 + 2, body3, 2), Doubtful(body3 + 2, body3, 3), header_damage},
       1,
       "3 (3 read whole)",
       "is damaged: " + Doubtful(body3 + 2, body3, 2) + ". (3)",
       1,
       kNothing,
       3,
       {{1, 3}, {{2, "\"cond\xFF\",\"\",\"\",\"\",\"1\",\"sample-Pic_-00002.bmp\",\"\""}}, false}},
      {"bytes between two records",
       [](std::string& b) { PutUInt16(b, DescriptorOf(b, 2, 3) + 6, 0); },
       {Doubtful(body3 - 2, body3, 2), Doubtful(body3 - 2, body3, 3), header_damage},
       1,
       "3 (3 read whole)",
       "is damaged: " + Doubtful(body3 - 2, body3, 2) + ". (3)",
       1,
       kNothing,
       3,
       {{1, 3}, {{2, "\"second\",\"\",\"\",\"\",\"\",\"sample-Pic_-00002.bmp\",\"\""}}, false}},
      {"records out of order",
       [=](std::string& b) {
         // Swaps the two entries using the saved offsets; after this line the entry of record 2 no
         // longer tells where its body was. Record 2 now lies behind record 3, and record 3, read
         // at the old place of record 2, ends at body3 with the rest of the file left over. Only
         // record 1 can still be read.
         PutUInt32(b, EntryOf(2), static_cast<std::uint32_t>(body3));
         PutUInt32(b, EntryOf(3), static_cast<std::uint32_t>(body2));
       },
       {"record 2: record 3 starts before it, at byte " + std::to_string(body2) +
            " (the records run out of order)",
        "record 3: its fields end at byte " + std::to_string(body3) +
            ", but the file goes on for " + std::to_string(whole.size() - body3) +
            " bytes that belong to no record",
        "damaged: 2 of 3 records cannot be read (--salvage imports the rest)"},
       1,
       "3 (1 read whole)",
       "(the records run out of order)",
       1,
       kNothing,
       3,
       {{1}, {}, false}},
      {"record starting inside the record list",
       [](std::string& b) { PutUInt32(b, EntryOf(3), 90); },
       {"record 3 starts inside the header or the record list, at byte 90",
        "damaged: 1 of 3 records cannot be read (--salvage imports the rest)"},
       1,
       "3 (2 read whole)",
       "is damaged: record 3 starts inside the header or the record list, at byte 90. (3)",
       1,
       kNothing,
       3,
       {{1, 2}, {}, false}},
      {"application-info offset into the records",
       [=](std::string& b) { PutUInt32(b, 52, static_cast<std::uint32_t>(body2 + 4)); },
       {"its application-info offset (" + std::to_string(body2 + 4) + ") points into record 2",
        header_damage},
       1,
       "3 (3 read whole)",
       "is damaged: its application-info offset",
       1,
       kNothing,
       3,
       kAll},
      {"sort-info offset into the records",
       [=](std::string& b) { PutUInt32(b, 56, static_cast<std::uint32_t>(body3)); },
       {"its sort-info offset (" + std::to_string(body3) + ") points into record 3", header_damage},
       1,
       "3 (3 read whole)",
       "is damaged: its sort-info offset (" + std::to_string(body3) + ") points into record 3. (3)",
       1,
       kNothing,
       3,
       kAll},
      {"date out of range",
       [](std::string& b) {
         const std::size_t record = BodyOf(b, 1);
         // The size of field 1, the note, is in the last two bytes of its descriptor. It has to be
         // read from the file because the place of the date depends on it.
         const std::size_t note = static_cast<unsigned char>(b[record + 2 + 6]) << 8 |
                                  static_cast<unsigned char>(b[record + 2 + 7]);
         // Steps over the two leading bytes, seven descriptors, the note and the two bytes of Done
         // to reach the first byte of the date. Data is padded to an even length, so a note of 7
         // bytes takes up 8. A high byte of 0x7F puts the date out of range.
         b[record + 2 + 8 * 7 + note + note % 2 + 2] = 0x7F;
       },
       {"record 1, field 3: its date cannot be read (Overflow)",
        "damaged: 1 of 3 records cannot be read (--salvage imports the rest)"},
       1,
       "3 (2 read whole)",
       "is damaged: record 1, field 3: Overflow. (6)",
       1,
       kNothing,
       3,
       // Without record 1, the columns are the fields of record 2 (Pic, Note, Icon).
       {{},
        {{2, "\"sample-Pic_-00002.bmp\",\"second\",\"-2\""}, {3, "\"\",\"C:\\temp, a path\",\"\""}},
        false}},
      {"a field name twice in a record",
       [](std::string& b) {
         const std::size_t name = DescriptorOf(b, 2, 3);
         // The name is the first four bytes of a descriptor. "Note" is just as long as "Icon", so
         // nothing after it moves, and record 2 now has that name in fields 2 and 3.
         b.replace(name, 4, "Note");
       },
       {"record 2, field 3 repeats the name of an earlier field",
        "damaged: 1 of 3 records cannot be read (--salvage imports the rest)"},
       1,
       "3 (2 read whole)",
       "is damaged: record 2, field 3: This key is already associated with an element of this "
       "collection. (457)",
       1,
       kNothing,
       3,
       {{1, 3}, {}, false}},
  };
}

// Ends each line with a line break, so comparing the result with a command's whole output also
// catches extra or missing lines.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The data file a run should have written, from the intact import's lines.
std::string Expected(const Written& written, const std::vector<std::string>& intact) {
  std::vector<std::pair<int, std::string>> lines;
  for (const int n : written.intact_lines)
    lines.emplace_back(n, intact[static_cast<std::size_t>(n - 1)]);
  for (const auto& line : written.other_lines) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const auto& [n, line] : lines) text += line + "\r\n";
  return text;
}

TEST(DamagedDatabases, EachKindIsNamedWithItsPlaceAndSalvageKeepsTheRest) {
  const std::string whole = SampleBytes();
  TempFolder intact;
  WriteBytes(intact.File("sample.pdb"), whole);
  // The reference lines come from the program's own import of the undamaged file, so the table
  // only has to spell out lines that the damage changes.
  ASSERT_EQ(RunProgram(intact, {"-i", "sample.pdb"}).exit_code, 0);
  const std::vector<std::string> lines = LinesOf(ReadBytes(intact.File("sample.txt")));
  ASSERT_EQ(lines.size(), 3u);

  for (const DamageCase& c : Cases(whole)) {
    SCOPED_TRACE(c.kind);
    // Each row gets its own folder and its own copy of the bytes, so neither damage nor output
    // files carry over to the next row.
    TempFolder folder;
    std::string bytes = whole;
    c.damage(bytes);
    WriteBytes(folder.File("damaged.pdb"), bytes);

    const RunResult check = RunProgram(folder, {"--check", "damaged.pdb"});
    EXPECT_EQ(check.exit_code, c.check_exit) << check.err;
    std::vector<std::string> check_lines;
    for (const std::string& line : c.check_lines) check_lines.push_back("damaged.pdb: " + line);
    EXPECT_EQ(check.out, Joined(check_lines));

    const RunResult info = RunProgram(folder, {"--info", "damaged.pdb"});
    // Showing information about a damaged file counts as success; only --check turns damage into
    // an exit status.
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_NE(info.out.find("Records:      " + c.info_records + "\n"), std::string::npos)
        << info.out;
    // The JSON report names the same places as the text: each damage line, in order.
    const RunResult json = RunProgram(folder, {"--info", "--json", "damaged.pdb"});
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // the next check reports together with the output.
    const nlohmann::json parsed = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << json.out;
    std::vector<std::string> text_damage, json_damage;
    // Collects what follows each label up to the end of its line. The label with its blanks is 14
    // characters long, and the search goes on from the line end, so each line is found once and in
    // order.
    for (std::size_t at = 0; (at = info.out.find("Damage:       ", at)) != std::string::npos;) {
      const std::size_t end = info.out.find('\n', at);
      text_damage.push_back(info.out.substr(at + 14, end - at - 14));
      at = end;
    }
    for (const nlohmann::json& place : parsed["damage"]) {
      json_damage.push_back(place["description"].get<std::string>());
    }
    EXPECT_EQ(json_damage, text_damage);
    // Leaves out the verdict, which --info does not list among its damage lines. What remains must
    // match the places --info names, in the same order.
    std::vector<std::string> checked(c.check_lines.begin(), c.check_lines.end() - 1);
    if (c.check_exit == 0) checked.clear();
    EXPECT_EQ(text_damage, checked);

    const auto import = [&](bool salvage, int exit, const Written& written,
                            const std::string& err_part) {
      // The plain import and the salvage write to the same file name, so the earlier result is
      // removed first. Otherwise the check that no file was written could find a leftover.
      std::filesystem::remove(folder.File("damaged.txt"));
      std::vector<std::string> args = {"-i", "damaged.pdb"};
      if (salvage) args.push_back("--salvage");
      args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
      const RunResult run = RunProgram(folder, args);
      EXPECT_EQ(run.exit_code, exit) << (salvage ? "salvage " : "") << run.err;
      // An empty part means the row makes no claim about the error text, as in the salvage runs.
      if (!err_part.empty()) {
        EXPECT_NE(run.err.find(err_part), std::string::npos) << run.err;
      }
      if (written.nothing) {
        EXPECT_FALSE(std::filesystem::exists(folder.File("damaged.txt")));
      } else {
        std::string text = ReadBytes(folder.File("damaged.txt"));
        // Picture files are named after the data file, so "damaged" is replaced by "sample" to
        // match the intact import. The replacement no longer contains the search text, so the loop
        // comes to an end.
        for (std::size_t at; (at = text.find("damaged-Pic")) != std::string::npos;) {
          text.replace(at, 7, "sample");
        }
        EXPECT_EQ(text, Expected(written, lines)) << (salvage ? "salvage" : "");
      }
    };
    import(false, c.import_exit, c.imported, c.import_err);
    import(true, c.salvage_exit, c.salvaged, "");
  }
}

// Another product's database gets the cause --info gives on every road, and salvaging it
// writes nothing.
TEST(DamagedDatabases, AnotherProductsDatabaseIsNamedAsSuch) {
  TempFolder folder;
  // The fixture is copied in, so that anything the program writes next to its input lands in the
  // temporary folder.
  WriteBytes(folder.File("memo.pdb"), ReadBytes(std::string(QM_FIXTURES_DIR) + "/memo.pdb"));
  const std::string cause =
      "The file memo.pdb is not a database of this product (type DATA, "
      "creator memo). (4)";
  // Covers the plain import, the salvage and an import with -o. The same sentence is expected from
  // each, because a foreign database is refused as a whole and leaves nothing to salvage.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-i", "memo.pdb"},
                                               {"-i", "memo.pdb", "--salvage"},
                                               {"-i", "memo.pdb", "-o", "out"}}) {
    const RunResult run = RunProgram(folder, args);
    EXPECT_EQ(run.exit_code, 1) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find(cause), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("memo.txt")));
  }
  const RunResult batch = RunProgram(folder, {"--batch", "--salvage", "memo.pdb"});
  EXPECT_EQ(batch.exit_code, 1);
  // The batch report has one line per file, with tabs between the name, a dash where no output was
  // made, and the result. The totals follow, and the file counts as failed, not partial, even with
  // --salvage.
  EXPECT_EQ(batch.out, "memo.pdb\t-\tfailed: Error: " + cause +
                           "\n1 files: 0 converted, 0 partial, 1 failed\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("memo.txt")));
}

}  // namespace
}  // namespace quillmate
