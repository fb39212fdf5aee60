// The data file forms of today's tools (CSV, JSON, JSON Lines) through the built program:
// a database made from a classic data file with every field type and the awkward values
// goes out in each form and comes back as the same database, the clock's bytes aside; the
// files themselves hold what a spreadsheet or a JSON reader should find in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bitmap/picture_file.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

constexpr const char* kColumns =
    "\"Text\",0,\"Done\",1,\"Date\",2,\"Time\",3,\"Icon\",4,\"Pict\",5,\"Alrm\",6";
constexpr int kColumnCount = 7;
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// A definition file as the program reads it.
std::string Definition(const std::string& data, const std::string& pdb) {
  return "\"" + data + "\"\r\n\"" + pdb + "\"\r\n\"Formats\",\"DATA\",\"QMfm\"," +
         std::to_string(kColumnCount) + "\r\n" + kColumns + "\r\n";
}

// Text in windows-1252 (the default code page): quotation marks, commas, line breaks,
// blanks at both ends, accented letters, empty values, pictures, midnight and the last
// minute of a day (the database keeps times to the minute).
std::string ClassicData() {
  return "\"Buy \\qpaper\\q, pens\",\"TRUE\",\"3/14/2024\",\"9:30:00 AM\",\"3\",\"pic.bmp\","
         "\"3/13/2024 6:00:00 PM\"\r\n"
         "\"Call Sam\\r\\nabout the caf\xE9\",\"FALSE\",\"12/31/1999\",\"11:59:00 PM\",\"0\",\"\","
         "\"\"\r\n"
         "\"  blanks around  \",\"\",\"\",\"\",\"\",\"pic.bmp\",\"1/1/2000 12:05:00 AM\"\r\n"
         "\"\",\"TRUE\",\"1/1/2000\",\"12:00:00 AM\",\"255\",\"\",\"\"\r\n"
         "\"M\xFCller; \\qGr\xFC\xDF\\q\\nnext line\",\"\",\"\",\"\",\"12\",\"\",\"\"\r\n";
}

// A small picture in colours of the Palm palette, so that it is stored without change.
std::string PictureBytes() {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < 6 * 4; ++i) {
    const bool red = (i % 6) < 3;
    rgb.insert(rgb.end(), {255, static_cast<std::uint8_t>(red ? 0 : 255),
                           static_cast<std::uint8_t>(red ? 0 : 255)});
  }
  return EncodeBmp24(Picture(6, 4, std::move(rgb)));
}

// The database with the bytes that depend on the clock zeroed: the header's dates, the
// unique-ID seed and each record's unique ID.
std::string WithoutClockBytes(std::string pdb) {
  if (pdb.size() < 78) return pdb;
  for (std::size_t i = 36; i < 48; ++i) pdb[i] = '\0';
  for (std::size_t i = 68; i < 72; ++i) pdb[i] = '\0';
  const std::size_t records =
      static_cast<unsigned char>(pdb[76]) * 256u + static_cast<unsigned char>(pdb[77]);
  for (std::size_t r = 0; r < records && 78 + 8 * r + 8 <= pdb.size(); ++r) {
    for (std::size_t i = 5; i < 8; ++i) pdb[78 + 8 * r + i] = '\0';
  }
  return pdb;
}

struct FormatCase {
  const char* id;
  std::string data_file;
  std::vector<std::string> import_args;
  std::vector<std::string> export_args;
  const char* picture_signature;  // the first bytes of the picture files written
};

std::vector<FormatCase> FormatCases() {
  return {
      {"csv", "data.csv", {"--format=csv"}, {"--format=csv"}, "BM"},
      {"csv, ISO dates, no BOM, PNG pictures",
       "data.csv",
       {"--format", "csv", "--iso-dates", "--no-bom", "--pictures=png"},
       {"--format=csv"},
       "\x89PNG"},
      {"json", "data.json", {"--format=json", "--pictures=png"}, {"--format=json"}, "\x89PNG"},
      {"jsonl", "data.jsonl", {"--format=jsonl"}, {"--format=jsonl"}, "BM"},
  };
}

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Makes orig.pdb from the classic data file and its picture.
void MakeOriginal(const TempFolder& folder) {
  WriteBytes(folder.File("pic.bmp"), PictureBytes());
  WriteBytes(folder.File("data.txt"), ClassicData());
  WriteBytes(folder.File("orig.xdf"), Definition("data.txt", "orig.pdb"));
  const auto made = RunProgram(folder, {"-e", "orig.xdf"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

TEST(DataFormats, EachFormGivesTheSameDatabaseBack) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.id);
    TempFolder folder;
    MakeOriginal(folder);
    WriteBytes(folder.File("in.xdf"), Definition(c.data_file, "orig.pdb"));
    const auto imported = RunProgram(folder, Args({"-i", "in.xdf"}, c.import_args));
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(ReadBytes(folder.File("data-Pict-00001" +
                                    std::string(c.picture_signature[0] == 'B' ? ".bmp" : ".png")))
                  .substr(0, std::string(c.picture_signature).size()),
              c.picture_signature);

    WriteBytes(folder.File("out.xdf"), Definition(c.data_file, "back.pdb"));
    const auto exported = RunProgram(folder, Args({"-e", "out.xdf"}, c.export_args));
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    const std::string original = ReadBytes(folder.File("orig.pdb"));
    ASSERT_GT(original.size(), 78u);
    EXPECT_EQ(WithoutClockBytes(ReadBytes(folder.File("back.pdb"))), WithoutClockBytes(original));
  }
}

TEST(DataFormats, CsvIsRfc4180InUtf8WithAHeaderRow) {
  TempFolder folder;
  MakeOriginal(folder);
  const auto imported = RunProgram(folder, {"-i", "orig.pdb", "--format=csv"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  // Without a definition the data file takes the database's name; false Booleans and icon
  // 0 are not stored, so they come back empty as in the classic form.
  EXPECT_EQ(ReadBytes(folder.File("orig.csv")),
            std::string(kByteOrderMark) +
                "Text,Done,Date,Time,Icon,Pict,Alrm\r\n"
                "\"Buy \"\"paper\"\", pens\",TRUE,3/14/2024,9:30:00 AM,3,orig-Pict-00001.bmp,"
                "3/13/2024 6:00:00 PM\r\n"
                "\"Call Sam\r\nabout the caf\xC3\xA9\",,12/31/1999,11:59:00 PM,,,\r\n"
                "\"  blanks around  \",,,,,orig-Pict-00003.bmp,1/1/2000 12:05:00 AM\r\n"
                ",TRUE,1/1/2000,12:00:00 AM,255,,\r\n"
                "\"M\xC3\xBCller; \"\"Gr\xC3\xBC\xC3\x9F\"\"\nnext line\",,,,12,,\r\n");

  const auto iso = RunProgram(folder, {"-i", "orig.pdb", "--format=csv", "--iso-dates"});
  ASSERT_EQ(iso.exit_code, 0) << iso.err;
  const std::string text = ReadBytes(folder.File("orig.csv"));
  EXPECT_NE(text.find(",2024-03-14,09:30:00,3,orig-Pict-00001.bmp,2024-03-13T18:00:00\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(",1999-12-31,23:59:00,,,\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(",TRUE,2000-01-01,00:00:00,255,,\r\n"), std::string::npos) << text;
}

TEST(DataFormats, JsonHasTypedValuesAndParsesWithPython) {
  TempFolder folder;
  MakeOriginal(folder);
  for (const std::string format : {"json", "jsonl"}) {
    SCOPED_TRACE(format);
    const auto imported = RunProgram(folder, {"-i", "orig.pdb", "--format=" + format});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    const std::string text = ReadBytes(folder.File("orig." + format));
    nlohmann::json records;
    if (format == "json") {
      records = nlohmann::json::parse(text);
    } else {
      records = nlohmann::json::array();
      std::size_t start = 0;
      for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        records.push_back(nlohmann::json::parse(text.substr(start, end - start)));
      }
      EXPECT_EQ(start, text.size()) << "the last line ends with a line feed";
    }
    ASSERT_EQ(records.size(), 5u);
    const nlohmann::json first = {{"Text", "Buy \"paper\", pens"},
                                  {"Done", true},
                                  {"Date", "2024-03-14"},
                                  {"Time", "09:30:00"},
                                  {"Icon", 3},
                                  {"Pict", "orig-Pict-00001.bmp"},
                                  {"Alrm", "2024-03-13T18:00:00"}};
    EXPECT_EQ(records[0], first);
    EXPECT_EQ(records[1]["Text"], "Call Sam\r\nabout the caf\xC3\xA9");
    EXPECT_TRUE(records[1]["Done"].is_null());
    EXPECT_TRUE(records[1]["Icon"].is_null());  // an icon 0 is not stored
    EXPECT_TRUE(records[1]["Pict"].is_null());
    EXPECT_EQ(records[2]["Text"], "  blanks around  ");
    EXPECT_EQ(records[3]["Time"], "00:00:00");
    EXPECT_TRUE(records[3]["Text"].is_null());
    EXPECT_EQ(records[4]["Text"], "M\xC3\xBCller; \"Gr\xC3\xBC\xC3\x9F\"\nnext line");
  }
  // The document is JSON to other readers too.
  if (testing::RunCommand("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string command =
      "python3 -m json.tool " + testing::ShellQuoted(folder.File("orig.json")) + " >/dev/null";
  EXPECT_EQ(testing::RunCommand(command), 0);
}

TEST(DataFormats, CodePageOptionReadsTheDatabaseTextInIt) {
  // windows-1251 text: "Привет, мир" (hello, world) and "Ёлка" (fir tree).
  TempFolder folder;
  WriteBytes(folder.File("data.txt"),
             "\"\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\"\r\n\"\xA8\xEB\xEA\xE0\"\r\n");
  WriteBytes(folder.File("orig.xdf"),
             "\"data.txt\"\r\n\"orig.pdb\"\r\n\"Cyr\",\"DATA\",\"QMfm\",1\r\n\"Text\",0\r\n");
  ASSERT_EQ(RunProgram(folder, {"-e", "orig.xdf", "--codepage", "windows-1251"}).exit_code, 0);
  const auto imported =
      RunProgram(folder, {"-i", "orig.pdb", "--format=csv", "--no-bom", "--codepage=windows-1251"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(
      ReadBytes(folder.File("orig.csv")),
      "Text\r\n\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80\"\r\n"
      "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\r\n");
  WriteBytes(folder.File("out.xdf"),
             "\"orig.csv\"\r\n\"back.pdb\"\r\n\"Cyr\",\"DATA\",\"QMfm\",1\r\n\"Text\",0\r\n");
  const auto exported =
      RunProgram(folder, {"-e", "out.xdf", "--format=csv", "--codepage", "windows-1251"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(WithoutClockBytes(ReadBytes(folder.File("back.pdb"))),
            WithoutClockBytes(ReadBytes(folder.File("orig.pdb"))));
}

// A data file's columns and keys are matched by name, in any order, with names shorter than
// four characters and names and values beyond ASCII, in the database's code page; what the
// code page lacks is stored as '?'. --codepage is used even where DUVODUVO_CODEPAGE says
// otherwise (here a Cyrillic code page, which would misread the definition's names).
TEST(DataFormats, ColumnsInAnyOrderWithNamesAndTextInTheCodePage) {
  struct Case {
    const char* code_page;
    std::string name;        // the first field's name, in the code page (the second is "Id")
    std::string shown_name;  // as CSV and JSON show it, in UTF-8
    std::string text;        // a value in UTF-8, one character of it outside the code page
    std::string stored;      // the value in the code page, that character as '?'
  };
  const Case cases[] = {
      {"windows-1252", "N\xE4m", "N\xC3\xA4m",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xD0\x96",
       "Gr\xFC\xDF"
       "e ?"},
      {"CP932", "\x96\xBC\x91\x4F", "\xE5\x90\x8D\xE5\x89\x8D",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC3\xA9", "\x93\xFA\x96\x7B\x8C\xEA ?"},
  };
  const struct {
    const char* format;
    std::string (*data)(const std::string& name, const std::string& text);
  } forms[] = {
      {"csv", [](const std::string& name,
                 const std::string& text) { return "Id," + name + "\r\n7,\"" + text + "\"\r\n"; }},
      {"json",
       [](const std::string& name, const std::string& text) {
         return nlohmann::json::array({{{"Id", "7"}, {name, text}}}).dump() + "\n";
       }},
  };
  for (const Case& c : cases) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(c.code_page) + " " + form.format);
      TempFolder folder;
      const std::string data = std::string("data.") + form.format;
      WriteBytes(folder.File(data), form.data(c.shown_name, c.text));
      WriteBytes(folder.File("d.xdf"), "\"" + data +
                                           "\"\r\n\"out.pdb\"\r\n\"CP\",\"DATA\",\"QMfm\",2\r\n\"" +
                                           c.name + "\",0,\"Id\",0\r\n");
      const std::string options =
          std::string(" --format=") + form.format + " --codepage=" + c.code_page;
      const auto exported =
          testing::RunShell(folder, "DUVODUVO_CODEPAGE=ISO-8859-5 \"$QM\" -e d.xdf" + options);
      // The last character is one the code page lacks: stored as '?', named, partial.
      ASSERT_EQ(exported.exit_code, 3) << exported.err;
      EXPECT_NE(exported.err.find("cannot hold; each is stored as '?'"), std::string::npos)
          << exported.err;
      const std::string pdb = ReadBytes(folder.File("out.pdb"));
      EXPECT_NE(pdb.find(c.name), std::string::npos) << "the field name in the code page";
      EXPECT_NE(pdb.find(c.stored + '\0'), std::string::npos) << "the value in the code page";

      const auto imported = testing::RunShell(
          folder, std::string("DUVODUVO_CODEPAGE=ISO-8859-5 \"$QM\" -i out.pdb --format=json") +
                      " --codepage=" + c.code_page);
      ASSERT_EQ(imported.exit_code, 0) << imported.err;
      std::string back = c.text;
      back.replace(back.rfind(' ') + 1, std::string::npos, "?");
      EXPECT_EQ(nlohmann::json::parse(ReadBytes(folder.File("out.json"))),
                nlohmann::json::array({{{c.shown_name, back}, {"Id", "7"}}}));
    }
  }
}

// The cells of the first sheet of an OpenDocument spreadsheet as JSON rows: each cell is
// its text (paragraphs joined by line feeds) or, for a typed cell, its type and value.
constexpr const char* kReadCells = R"(import json, sys, zipfile
import xml.etree.ElementTree as ET
T = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'
X = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
O = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'
def paragraph(element):
    # Runs of blanks are stored as <text:s text:c="n"/>, tabs and line breaks as elements.
    out = element.text or ''
    for child in element:
        if child.tag == X + 's':
            out += ' ' * int(child.get(X + 'c', '1'))
        elif child.tag == X + 'tab':
            out += '\t'
        elif child.tag == X + 'line-break':
            out += '\n'
        else:
            out += paragraph(child)
        out += child.tail or ''
    return out
root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
rows = []
for row in next(root.iter(T + 'table')).iter(T + 'table-row'):
    cells = []
    for cell in row.findall(T + 'table-cell'):
        kind = cell.get(O + 'value-type')
        text = '\n'.join(paragraph(p) for p in cell.findall(X + 'p'))
        value = {'string': text, None: None, 'boolean': cell.get(O + 'boolean-value'),
                 'date': cell.get(O + 'date-value'), 'time': cell.get(O + 'time-value'),
                 'float': cell.get(O + 'value')}.get(kind, text)
        cells += [value] * min(int(cell.get(T + 'number-columns-repeated', '1')), 7)
    rows.append(cells[:7])
json.dump(rows, sys.stdout, ensure_ascii=False)
)";

TEST(DataFormats, ASpreadsheetProgramOpensTheCsvAsIntended) {
  if (testing::RunCommand("command -v soffice >/dev/null 2>&1 && command -v python3 >/dev/null") !=
      0) {
    GTEST_SKIP() << "LibreOffice (soffice) or python3 is not installed";
  }
  TempFolder folder;
  MakeOriginal(folder);
  const auto imported = RunProgram(folder, {"-i", "orig.pdb", "--format=csv", "--iso-dates"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  // UTF-8 (76) as the import dialog offers it for a file with a byte-order mark; headless,
  // LibreOffice takes the system's code page unless told. TRUE and dates are read by the
  // language, pinned to English (USA, 1033) in the filter and in the locale, whatever the
  // caller's language is.
  const std::string convert =
      "cd " + testing::ShellQuoted(folder.Path()) +
      " && LC_ALL=C.UTF-8 LANGUAGE= soffice --headless --norestore -env:UserInstallation=file://" +
      folder.Path() +
      "/profile --infilter=CSV:44,34,76,1,,1033 --convert-to ods orig.csv "
      ">/dev/null 2>&1";
  ASSERT_EQ(testing::RunCommand(convert), 0);
  WriteBytes(folder.File("cells.py"), kReadCells);
  const std::string read = "python3 " + testing::ShellQuoted(folder.File("cells.py")) + " " +
                           testing::ShellQuoted(folder.File("orig.ods")) + " >" +
                           testing::ShellQuoted(folder.File("cells.json"));
  ASSERT_EQ(testing::RunCommand(read), 0);
  const nlohmann::json cells = nlohmann::json::parse(ReadBytes(folder.File("cells.json")));
  const nlohmann::json expected = nlohmann::json::parse(R"([
    ["Text", "Done", "Date", "Time", "Icon", "Pict", "Alrm"],
    ["Buy \"paper\", pens", "true", "2024-03-14", "PT09H30M00S", "3", "orig-Pict-00001.bmp",
     "2024-03-13T18:00:00"],
    ["Call Sam\nabout the caf\u00e9", null, "1999-12-31", "PT23H59M00S", null, null, null],
    ["  blanks around  ", null, null, null, null, "orig-Pict-00003.bmp", "2000-01-01T00:05:00"],
    [null, "true", "2000-01-01", "PT00H00M00S", "255", null, null],
    ["M\u00fcller; \"Gr\u00fc\u00df\"\nnext line", null, null, null, "12", null, null]
  ])");
  ASSERT_GE(cells.size(), expected.size()) << cells.dump();
  for (std::size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    nlohmann::json got = cells[row];
    while (got.size() < expected[row].size()) got.push_back(nullptr);  // empty cells at the end
    EXPECT_EQ(got, expected[row]);
  }
}

struct BadFile {
  const char* id;
  const char* format;
  std::string content;
  const char* error;  // a part of the message
};

TEST(DataFormats, AFileThatDoesNotFitTheDefinitionIsRefusedByName) {
  const std::vector<BadFile> cases = {
      {"missing column", "csv", "Text,Done,Date,Time,Icon,Pict\r\nx,,,,,\r\n", "no column 'Alrm'"},
      {"extra column", "csv", "Text,Done,Date,Time,Icon,Pict,Alrm,Note\r\n", "column 'Note'"},
      {"short record", "csv", "Text,Done,Date,Time,Icon,Pict,Alrm\r\nx,TRUE\r\n", "line 2"},
      {"open quote", "csv", "Text,Done,Date,Time,Icon,Pict,Alrm\r\n\"x,,,,,,\r\n", "never ends"},
      {"not UTF-8", "csv", "Text,Done,Date,Time,Icon,Pict,Alrm\r\ncaf\xE9,,,,,,\r\n", "UTF-8"},
      {"missing field", "json", R"([{"Text":"x"}])", "lacks the definition's field 'Done'"},
      {"extra field", "jsonl",
       R"({"Text":"x","Done":null,"Date":null,"Time":null,"Icon":1,"Pict":null,"Alrm":null,"N":1})",
       "'N'"},
      {"nested value", "json",
       R"([{"Text":[1],"Done":null,"Date":null,"Time":null,"Icon":1,"Pict":null,"Alrm":null}])",
       "field 'Text'"},
      {"not JSON", "json", "[{\"Text\":", "not JSON"},
      {"deep nesting", "json", std::string(10000, '[') + std::string(10000, ']'),
       "record 1 is not a JSON object"},
      {"deep nesting in a line", "jsonl", std::string(10000, '[') + std::string(10000, ']'),
       "nested too deeply"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.id);
    TempFolder folder;
    WriteBytes(folder.File("data.in"), c.content);
    WriteBytes(folder.File("out.xdf"), Definition("data.in", "back.pdb"));
    WriteBytes(folder.File("back.pdb"), "an older database");
    const auto run = RunProgram(folder, {"-e", "out.xdf", std::string("--format=") + c.format});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(folder.File("back.pdb")), "an older database");
  }
}

TEST(DataFormats, FormatOptionsThatDoNotFitAreRefused) {
  const struct {
    std::vector<std::string> line;
    std::string reason;
  } cases[] = {
      {{"-i", "x.pdb", "--format=xml"}, "--format takes csv, json, jsonl or text, not 'xml'"},
      {{"-i", "x.pdb", "--iso-dates"}, "--no-bom and --iso-dates go with -i --format=csv"},
      {{"-i", "x.pdb", "--format=json", "--no-bom"},
       "--no-bom and --iso-dates go with -i --format=csv"},
      {{"-e", "x.xdf", "--pictures=png"}, "--pictures goes with -i or --batch"},
      {{"-i", "x.pdb", "--pictures=gif"}, "--pictures takes png or bmp, not 'gif'"},
      {{"--info", "x.pdb", "--format=csv"},
       "--format, --pictures, --no-bom and --iso-dates go with -i, -e or --batch"},
      {{"-i", "x.pdb", "--codepage=no-such-code-page"},
       "--codepage: unknown code page 'no-such-code-page'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.back());
    TempFolder folder;
    const auto run = RunProgram(folder, c.line);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    // The whole message: every option error ends with the same hint to --help.
    EXPECT_EQ(run.err, "duvoduvo: " + c.reason + " (duvoduvo --help lists the options)\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace quillmate
