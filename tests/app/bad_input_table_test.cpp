// The table of docs/bad-inputs.md, row by row: the built program is run on each bad input
// and must exit with the status, print the message and leave the files the table says.
// Every failing row starts with an old output file in place, which must survive unchanged,
// and nothing may be added to the folder (no temporary file, no half-written output).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/sample_database.h"
#include "bitmap/palm_palette.h"
#include "bitmap/picture_file.h"
#include "format/qm_xdf.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempFolder;
using testing::WriteBytes;

// Keys are bare file names and the map sorts them, so two snapshots compare equal whatever order
// the directory is walked in. The walk stays in the top level, which is enough because the rows
// name plain files and no folders.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  return contents;
}

// Byte helpers for hand-made database files.
void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value);
}

// The braces build a string of exactly two characters, so zero bytes survive: Be16(8) is 00 08.
std::string Be16(std::uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A database file of `records`, each a list of (name, code, data) fields, laid out as the
// product lays it out.
struct RawField {
  // Cut, or padded with zeros, to the four bytes a descriptor has for it.
  std::string name;
  std::uint16_t code;
  std::string data;
  int size = -1;  // the descriptor's size; data.size() when -1
};
// Header, record list and bodies follow one another without a gap. The header adds up to 78 bytes:
// 32 of name, 28 up to the type, 8 of type and creator, 8 zeros, and the 2-byte record count at
// offset 76.
std::string RawDatabase(const std::vector<std::vector<RawField>>& records) {
  std::string out = std::string("Raw") + std::string(29, '\0');
  out += Be16(8) + Be16(1) + std::string(24, '\0') + "DATAQLMT" + std::string(8, '\0');
  out += Be16(static_cast<std::uint16_t>(records.size()));
  std::string bodies;
  // The list takes 8 bytes a record, so the body of a one-record file starts at 78 + 8 = 86.
  const std::size_t first = 78 + 8 * records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    // `bodies` holds just the earlier records at this point, so its length must be read before
    // this record is appended. With 100 records of 26 bytes each, the first starts at 878 and the
    // second at 904.
    const auto offset = static_cast<std::uint32_t>(first + bodies.size());
    out +=
        Be16(static_cast<std::uint16_t>(offset >> 16)) + Be16(static_cast<std::uint16_t>(offset));
    out += Be16(0) + Be16(static_cast<std::uint16_t>(i + 1));
    bodies += Be16(static_cast<std::uint16_t>(records[i].size()));
    // The descriptors of a record all come before its data, which is why the fields are walked
    // twice.
    for (const RawField& f : records[i]) {
      bodies += (f.name + std::string(4, '\0')).substr(0, 4) + Be16(f.code);
      // An explicit size is written as it stands: 0x8000 keeps its top bit and reads as -32768 in
      // a signed 16-bit field, which is how the negative-size row is made.
      bodies += Be16(static_cast<std::uint16_t>(f.size < 0 ? f.data.size() : f.size));
    }
    // Data of odd length gets one zero byte so that the next field starts at an even offset, while
    // the descriptor keeps the true length: a 16-byte header with one byte of pixels is declared
    // as 17 and stored as 18. The s suffix matters, since a plain "\0" would add nothing.
    for (const RawField& f : records[i]) bodies += f.data + (f.data.size() % 2 ? "\0"s : ""s);
  }
  return out + bodies;
}

// Makes 16 bytes and no pixels, so a row can claim a size its data does not back. The braces
// around the pixel size give two characters, the depth and then a 1; round brackets would mean a
// count and a character.
std::string BitmapHeader(std::uint16_t width, std::uint16_t height, std::uint16_t row_bytes,
                         std::uint8_t pixel_size) {
  return Be16(width) + Be16(height) + Be16(row_bytes) + Be16(0) +
         std::string{static_cast<char>(pixel_size), 1} + std::string(6, '\0');
}

// `count` is independent of `fields_line`, so a definition can announce 30000 fields and hold one.
std::string Definition(const std::string& data_file, const std::string& fields_line,
                       const std::string& count) {
  return "\"" + data_file + "\"\r\n\"out.pdb\"\r\n\"Db\",\"DATA\",\"QLMT\"," + count + "\r\n" +
         fields_line + "\r\n";
}

// Goes through a real file because SaveDatabase takes a path. Rows that damage these bytes differ
// from a saved database just where they were changed.
std::string SampleBytes() {
  TempFolder folder;
  testing::SampleDatabase()->SaveDatabase(folder.File("s.pdb"));
  return ReadBytes(folder.File("s.pdb"));
}

// Black and white may go down to 1 bit, so such a picture must be larger to fail: 600 x 500 pixels
// take 37,500 bytes, with the 16-byte header 37,516, still over 32767.
std::string PictureBytes(int width, int height) {
  return EncodeBmp24(*testing::PatternPicture(width, height, {{0, 0, 0}, {255, 255, 255}}));
}

// Colours keep a picture at 8 bits: only black and white may fall back to 1 bit.
std::string ColourPictureBytes(int width, int height) {
  return EncodeBmp24(*testing::PatternPicture(width, height, {{200, 0, 0}, {255, 255, 255}}));
}

struct Row {
  const char* id;  // the row's name in docs/bad-inputs.md
  std::map<std::string, std::string> files;
  std::vector<std::string> args;
  int exit_code;
  // Looked for as a part of the output, so a row can quote just the piece that matters, such as
  // "(457)".
  std::string message;  // what standard error holds
};

std::string Repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

std::vector<Row> Rows() {
  const std::string sample = SampleBytes();
  std::string encrypted = sample;
  // The offset is a big-endian four-byte number in bytes 52 to 55, so this is its lowest byte.
  encrypted[55] = 1;  // application-info offset 1
  std::string long_list = sample;
  // The record count sits at offset 76. A list of 500 entries needs 78 + 4000 = 4078 bytes, and
  // the sample must be shorter than that for the row to get its message.
  Put16(long_list, 76, 500);
  // Each record is a bare header claiming 4096 x 4096 pixels of 16 bits, which is 32 MiB, so a
  // file of 3,478 bytes claims over 3 GB. The row expects the run to stop at the first record.
  std::vector<std::vector<RawField>> huge_pictures(100,
                                                   {{"SIGN", 5, BitmapHeader(4096, 4096, 0, 16)}});
  const std::string import_keep = "keep";  // the old data file of every import row

  const std::string one_text_field = "\"NAME\",0";
  // Both columns share one line. Code 5 makes SIGN a picture, so the second value in the data file
  // is the name of a picture file.
  const std::string picture_fields = "\"NAME\",0,\"SIGN\",5";
  return {
      {"database missing",
       {},
       {"-i", "missing.pdb"},
       1,
       "Unexpected Import Error!: Error: File not found: missing.pdb (1)"},
      {"not a database",
       {{"in.pdb", "Hello, this is a letter."}},
       {"-i", "in.pdb"},
       1,
       "Error: The database in.pdb is damaged: it is shorter than the 78-byte header. (3)"},
      {"database cut short",
       {{"in.pdb", sample.substr(0, sample.size() / 2)}},
       {"-i", "in.pdb"},
       1,
       "Error: The database in.pdb is damaged: record "},
      {"application-info block",
       {{"in.pdb", encrypted}},
       {"-i", "in.pdb"},
       1,
       "Error: Database encrypted. (2)"},
      {"record count beyond the file",
       {{"in.pdb", long_list}},
       {"-i", "in.pdb"},
       1,
       "is damaged: its record list runs past the end of the file. (3)"},
      {"negative field size",
       {{"in.pdb", RawDatabase({{{"NAME", 0, "ab\0"s, 0x8000}}})}},
       {"-i", "in.pdb"},
       1,
       "is damaged: record 1, field 1 has a negative size. (3)"},
      {"huge picture headers",
       {{"in.pdb", RawDatabase(huge_pictures)}},
       {"-i", "in.pdb"},
       1,
       "is damaged: record 1, field 1: its picture of 4096 x 4096 pixels takes the pictures past "
       "what the file can hold. (3)"},
      {"picture rows cut short",
       {{"in.pdb", RawDatabase({{{"SIGN", 5, BitmapHeader(16, 2, 2, 1) + "\xff"s}}})}},
       {"-i", "in.pdb"},
       1,
       "Palm bitmap truncated"},
      {"field name twice in a record",
       {{"in.pdb", RawDatabase({{{"NAME", 0, "a\0"s}, {"NAME", 0, "b\0"s}}})}},
       {"-i", "in.pdb"},
       1,
       "(457)"},
      {"definition missing",
       {},
       {"-e", "missing.xdf"},
       1,
       "duvoduvo: error 53: File not found: 'missing.xdf'"},
      {"definition cut short",
       {{"d.xdf", "\"data.txt\"\r\n\"out.pdb\"\r\n\"Db\",\"DA"}},
       {"-e", "d.xdf"},
       1,
       "duvoduvo: error 62: Input past end of file (definition file 'd.xdf')"},
      {"definition announces more fields than it holds",
       {{"d.xdf", Definition("data.txt", one_text_field, "30000")}},
       {"-e", "d.xdf"},
       1,
       "The file ends before the 30000 fields it announces"},
      {"definition with an unknown type code",
       {{"d.xdf", Definition("data.txt", "\"NAME\",9", "1")}},
       {"-e", "d.xdf"},
       1,
       "Field 1 has the type code 9, which is not one of 0 to 6"},
      {"data file missing",
       {{"d.xdf", Definition("nothere.txt", one_text_field, "1")}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 0\nErr=File not found"},
      {"data file one value short",
       {{"d.xdf", Definition("data.txt", picture_fields, "2")},
        {"data.txt", "\"a\",\"\"\r\n\"b\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 2\nErr=The data file 'data.txt' cannot be read: line 2 holds 1 of the 2 "
       "values the definition's columns call for (5)"},
      {"picture file that is no picture",
       {{"d.xdf", Definition("data.txt", picture_fields, "2")},
        {"data.txt", "\"a\",\"p.bmp\"\r\n"},
        {"p.bmp", "not a picture at all"}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 1\nErr=Invalid picture: \"p.bmp\" is not a picture"},
      {"16-bit PNM picture",
       {{"d.xdf", Definition("data.txt", picture_fields, "2")},
        {"data.txt", "\"a\",\"p.pgm\"\r\n"},
        {"p.pgm", "P5 1 1 65535\n\x12\x34"s}},
       {"-e", "d.xdf"},
       1,
       "is a 16-bit PNM picture, which the program cannot read (481)"},
      {"picture too large for a field",
       {{"d.xdf", Definition("data.txt", picture_fields, "2")},
        {"data.txt", "\"a\",\"p.bmp\"\r\n"},
        {"p.bmp", ColourPictureBytes(300, 200)}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 1\nErr=Overflow: the picture 'p.bmp' of 300 x 200 pixels makes a Palm "
       "bitmap of 60016 bytes, more than the 32767 a field can hold (6)"},
      {"black-and-white picture too large even at 1 bit",
       {{"d.xdf", Definition("data.txt", picture_fields, "2")},
        {"data.txt", "\"a\",\"p.bmp\"\r\n"},
        {"p.bmp", PictureBytes(600, 500)}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 1\nErr=Overflow: the picture 'p.bmp' of 600 x 500 pixels makes a Palm "
       "bitmap of 37516 bytes, more than the 32767 a field can hold (6)"},
      {"more than 32767 records",
       {{"d.xdf", Definition("data.txt", one_text_field, "1")},
        {"data.txt", Repeated("x\r\n", 32768)}},
       {"-e", "d.xdf"},
       1,
       "Error in Line 32767\nErr=Overflow (6)"},
      {"text value longer than a field holds",
       {{"d.xdf", Definition("data.txt", one_text_field, "1")},
        {"data.txt", "\"" + std::string(40000, 'x') + "\"\r\n"}},
       {"-e", "d.xdf"},
       1,
       "Err=Overflow (6)"},
      {"unknown switch", {}, {"-x", "file.pdb"}, 2, "Command Line Parameters: DUVODUVO -i"},
      {"no file argument",
       {},
       {"-i"},
       2,
       "duvoduvo: -i needs a file: a Palm database (.pdb) or a definition file (.xdf)"},
  };
}

class BadInputTable : public ::testing::Test {
 protected:
  void SetUp() override {}
};

TEST_F(BadInputTable, EveryRowExitsAsDocumentedAndLeavesTheFolderAsItWas) {
  for (const Row& row : Rows()) {
    // One loop serves the whole table, so this trace is what tells which row failed.
    SCOPED_TRACE(row.id);
    TempFolder folder;
    for (const auto& [name, bytes] : row.files) WriteBytes(folder.File(name), bytes);
    // Old outputs that a failed run must not touch.
    WriteBytes(folder.File("in.txt"), "old data file");
    WriteBytes(folder.File("in-SIGN-00001.bmp"), "old picture");
    WriteBytes(folder.File("out.pdb"), "old database");
    // Taken after the old outputs are written, or they would count as added by the run.
    const auto before = FolderContents(folder.Path());
    const RunResult run = RunProgram(folder, row.args);
    EXPECT_EQ(run.exit_code, row.exit_code);
    if (row.message.empty()) {
      EXPECT_EQ(run.err, "") << "the row says the program prints nothing";
    } else {
      EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    // Comparing the whole maps catches a changed, a deleted and an added file at once.
    EXPECT_EQ(FolderContents(folder.Path()), before);
  }
}

}  // namespace
}  // namespace quillmate
