// Round trips through the built program under settings other than the defaults: other code
// pages (an 8-bit Cyrillic one and a double-byte Japanese one) with non-ASCII names, text
// and database names, and other date and time patterns. The files are written here as the
// code page's own bytes, so the program's conversions are checked against the bytes a user
// of that system has, not against themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::RunResult;
using testing::RunShell;
using testing::ShellQuoted;
using testing::TempFolder;
using testing::WriteBytes;

// Runs the program in `folder` with the settings in `environment` ("NAME=value").
RunResult RunWith(const TempFolder& folder, const std::vector<std::string>& environment,
                  const std::vector<std::string>& args) {
  std::string script = "env";
  for (const auto& setting : environment) script += " " + ShellQuoted(setting);
  script += " \"$QM\"";
  for (const auto& arg : args) script += " " + ShellQuoted(arg);
  return RunShell(folder, script);
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A definition file as the program reads it; every text is already in the code page.
std::string Definition(const std::string& data, const std::string& pdb, const std::string& name,
                       const std::string& columns, int count) {
  return "\"" + data + "\"\r\n\"" + pdb + "\"\r\n\"" + name + "\",\"DATA\",\"QMrt\"," +
         std::to_string(count) + "\r\n" + columns + "\r\n";
}

struct Case {
  const char* id;
  std::vector<std::string> environment;
  std::string database_name;  // in the code page
  std::string stored_name;    // the header's 32 name bytes
  std::string columns;        // the definition's field line
  int column_count;
  std::string data;  // the data file, in the code page
  // The export's exit status: 3 (partial) when a name is cut, which it names.
  int export_status;
};

std::vector<Case> Cases() {
  // windows-1251: "Заметки" (Notes), columns "Имя" (Name) and "Текст" (Text, cut to
  // four letters), text "Привет, мир" and "Ёлка".
  const std::string notes_1251 = "\xC7\xE0\xEC\xE5\xF2\xEA\xE8";
  const std::string name_1251 = "\xC8\xEC\xFF";
  const std::string text_1251 = "\xD2\xE5\xEA\xF1\xF2";
  // CP932: columns "メモ帳" (memo pad: four bytes keep "メモ") and "日付" (date); a name
  // of sixteen "語" (32 bytes) keeps fifteen of them and a zero.
  const std::string memo_932 = "\x83\x81\x83\x82\x92\xA0";
  const std::string date_932 = "\x93\xFA\x95\x74";
  const std::string word_932 = "\x8C\xEA";
  return {
      {"windows-1251",
       {"DUVODUVO_CODEPAGE=windows-1251"},
       notes_1251,
       notes_1251 + std::string(32 - notes_1251.size(), '\0'),
       "\"" + name_1251 + "\",0,\"" + text_1251 + "\",0,\"Day\",2",
       3,
       "\"\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\",\"\xA8\xEB\xEA\xE0\",\"3/14/2024\"\r\n"
       "\"\xC0\xE1\xE2\",\"\",\"12/31/1999\"\r\n",
       3},
      {"CP932",
       {"DUVODUVO_CODEPAGE=CP932"},
       Repeat(word_932, 16),
       Repeat(word_932, 15) + std::string(2, '\0'),
       "\"" + memo_932 + "\",0,\"" + date_932 + "\",2,\"Done\",1",
       3,
       // "日本語のテキスト", a backslash-free Shift_JIS text, and "表" whose second byte is
       // a backslash (0x5C) in Shift_JIS.
       "\"\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\",\"3/14/2024\","
       "\"TRUE\"\r\n"
       "\"\x95\x5C\",\"\",\"\"\r\n",
       3},
      {"day.month.year and a 24-hour clock",
       {"DUVODUVO_SHORT_DATE=dd.MM.yyyy", "DUVODUVO_LONG_TIME=HH:mm"},
       "Termine",
       "Termine" + std::string(25, '\0'),
       "\"Was\",0,\"Tag\",2,\"Zeit\",3,\"Wann\",6",
       4,
       "\"Zahnarzt\",\"14.03.2024\",\"09:30\",\"13.03.2024 18:00\"\r\n"
       "\"Silvester\",\"31.12.1999\",\"23:59\",\"\"\r\n"
       "\"Neujahr\",\"01.01.2000\",\"00:00\",\"01.01.2000 00:05\"\r\n",
       0},
  };
}

TEST(SettingsRoundTrip, ExportAndImportGiveTheSameDataFileBack) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.id);
    TempFolder folder;
    WriteBytes(folder.File("data.txt"), c.data);
    WriteBytes(folder.File("out.xdf"),
               Definition("data.txt", "out.pdb", c.database_name, c.columns, c.column_count));
    const RunResult exported = RunWith(folder, c.environment, {"-e", "out.xdf"});
    ASSERT_EQ(exported.exit_code, c.export_status) << exported.err;

    const std::string database = ReadBytes(folder.File("out.pdb"));
    ASSERT_GE(database.size(), 78u);
    EXPECT_EQ(database.substr(0, 32), c.stored_name);
    const bool shortened = c.stored_name.find(c.database_name) != 0;
    EXPECT_EQ(exported.err.find("shortened") != std::string::npos, shortened) << exported.err;

    WriteBytes(folder.File("in.xdf"),
               Definition("back.txt", "out.pdb", c.database_name, c.columns, c.column_count));
    const RunResult imported = RunWith(folder, c.environment, {"-i", "in.xdf"});
    ASSERT_EQ(imported.exit_code, 0) << imported.err;
    EXPECT_EQ(ReadBytes(folder.File("back.txt")), c.data);
  }
}

TEST(SettingsRoundTrip, ADatabaseAloneImportsInItsCodePage) {
  // Without a definition the columns come from the database: the names and text read in
  // the code page the database was written in.
  TempFolder folder;
  const std::string memo_932 = "\x83\x81\x83\x82\x92\xA0";
  WriteBytes(folder.File("data.txt"), "\"\x93\xFA\x96\x7B\"\r\n");
  WriteBytes(folder.File("out.xdf"),
             Definition("data.txt", "out.pdb", "x", "\"" + memo_932 + "\",0", 1));
  // The column's name is cut to the four bytes a database keeps, which is named: partial.
  ASSERT_EQ(RunWith(folder, {"DUVODUVO_CODEPAGE=CP932"}, {"-e", "out.xdf"}).exit_code, 3);
  const RunResult imported = RunWith(folder, {"DUVODUVO_CODEPAGE=CP932"}, {"-i", "out.pdb"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(ReadBytes(folder.File("out.txt")), "\"\x93\xFA\x96\x7B\"\r\n");
}

}  // namespace
}  // namespace quillmate
