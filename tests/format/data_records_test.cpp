// Each data file form through its record writer and back through its record reader.
#include "format/data_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/field_types.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using Records = std::vector<std::vector<std::string>>;
using namespace std::string_literals;

// The round-trip test walks this list, so a form missing here is not tried there.
const DataFormat kEveryForm[] = {DataFormat::kClassic, DataFormat::kCsv, DataFormat::kJson,
                                 DataFormat::kJsonLines};

FormatOptions Form(DataFormat format) {
  FormatOptions options;
  options.format = format;
  return options;
}

class DataRecordsTest : public ::testing::Test {
 protected:
  // Returns the bytes of the finished file, which is why Commit comes before the read. The path is
  // the same on each call, so the round trip over the forms also needs a commit to replace the
  // file left by the form before.
  std::string Write(const FormatOptions& format, const Records& records) {
    const std::string path = folder_.File("data");
    const auto writer =
        CreateDataRecordWriter(format, path, columns_, settings_, SystemFileWrite());
    for (const auto& record : records) writer->Write(record);
    writer->Commit();
    return ReadWholeFile(path);
  }
  // The records read, each with the line it begins on.
  Records Read(const FormatOptions& format, const std::string& bytes,
               std::vector<std::size_t>* lines = nullptr) {
    const auto reader = OpenDataRecordReader(format, bytes, "data", columns_, settings_);
    Records records;
    std::vector<std::string_view> values;
    while (reader->Next(values)) {
      // The views are copied into strings because the reader they come from ends with this
      // function.
      records.emplace_back(values.begin(), values.end());
      // Asked right after Next, so the line belongs to the record just read.
      if (lines != nullptr) lines->push_back(reader->Line());
    }
    return records;
  }

  testing::TempFolder folder_;
  // Writer and reader share these settings, so a round trip cannot fail because the two sides
  // differ in them.
  Settings settings_;
  // A name padded with zero bytes as the definition holds it, and one with a zero inside.
  DataColumns columns_{{std::string("Tx\0\0", 4), "Done", "Date", "Pict", std::string("a\0bc", 4)},
                       {kAlphaNumeric, kBoolean, kDate, kDINK, kAlphaNumeric}};
};

TEST_F(DataRecordsTest, EveryFormGivesBackTheValuesItWasGiven) {
  // The first path holds backslash-n and backslash-q, which the classic form uses as escapes in
  // text. The second record has the quotes, comma, line break and outer blanks that a form built
  // on separators could lose.
  const Records records = {
      {"plain", "TRUE", "3/14/2024", "C:\\new\\quotes.bmp", ""},
      {"say \"hi\", then\r\nleave", "FALSE", "", "", "  blanks  "},
      {"Grüße \\ kept", "TRUE", "12/31/1999", "pics/a b.bmp", "x"},
      {"", "FALSE", "", "", ""},
  };
  for (const DataFormat form : kEveryForm) {
    const FormatOptions format = Form(form);
    EXPECT_EQ(Read(format, Write(format, records)), records) << DataFileExtension(form);
  }
}

TEST_F(DataRecordsTest, HeadersAndNamesShowTheNameWithoutItsPadding) {
  const Records one = {{"v", "TRUE", "", "", "w"}};
  const std::string csv = Write(Form(DataFormat::kCsv), one);
  // The comparison skips the three bytes before the header and stops at the first line break. The
  // length 22 counts the zero inside the last name; without it the expected text would end at that
  // name's 'a'.
  EXPECT_EQ(csv.substr(3, csv.find("\r\n") - 3), std::string("Tx,Done,Date,Pict,a\0bc", 22));
  const std::string jsonl = Write(Form(DataFormat::kJsonLines), one);
  EXPECT_NE(jsonl.find("{\"Tx\":\"v\","), std::string::npos) << jsonl;
  EXPECT_NE(jsonl.find("\"a\\u0000bc\":\"w\""), std::string::npos) << jsonl;
}

TEST_F(DataRecordsTest, TheClassicFormEscapesTextButNeverAPicturesPath) {
  const std::string text =
      Write(Form(DataFormat::kClassic), {{"a \"q\"\nb", "TRUE", "", "C:\\new\\quotes.bmp", ""}});
  // In the text, a quote becomes \q and a line break \n, while the path keeps its own \n and \q
  // unchanged. The column's type, not the value, must therefore decide whether escapes are undone.
  EXPECT_EQ(text, "\"a \\qq\\q\\nb\",\"TRUE\",\"\",\"C:\\new\\quotes.bmp\",\"\"\r\n");
}

TEST_F(DataRecordsTest, EachRecordTellsTheLineItBeginsOn) {
  struct Case {
    DataFormat form;
    std::string bytes;
    std::vector<std::size_t> lines;
  };
  const Case cases[] = {
      {DataFormat::kClassic,
       "\"a\",\"\",\"\",\"\",\"\"\r\n\r\n\"two\r\nlines\",\"\",\"\",\"\",\"\"\n\"c\",\"\",\"\","
       "\"\",\"\"\r",
       {1, 3, 5}},
      {DataFormat::kCsv,
       "Tx,Done,Date,Pict,a\0bc\r\nx,,,,\r\n\"y\ny\",,,,\r\nz,,,,\r\n"s,
       {2, 3, 5}},
      {DataFormat::kJsonLines,
       "{\"Tx\":\"a\",\"Done\":null,\"Date\":null,\"Pict\":null,\"a\\u0000bc\":null}\n\n"
       "{\"Tx\":\"b\",\"Done\":null,\"Date\":null,\"Pict\":null,\"a\\u0000bc\":null}\n",
       {1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> lines;
    Read(Form(c.form), c.bytes, &lines);
    EXPECT_EQ(lines, c.lines) << DataFileExtension(c.form);
  }
}

TEST_F(DataRecordsTest, AFileThatDoesNotFitTheDefinitionIsRefusedWithItsReason) {
  struct Case {
    DataFormat form;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {DataFormat::kCsv, "Tx,Done\r\n", "the header has no column 'Date'"},
      {DataFormat::kCsv, "\xFF", "it is not UTF-8 text"},
      {DataFormat::kJson, "{}", "it is not a JSON array of records"},
      {DataFormat::kJsonLines, "{\"Tx\":1}\n", "record 1 lacks the definition's field 'Done'"},
  };
  for (const Case& c : cases) {
    try {
      // The refusal may come on opening or while reading; Read does both, so either passes.
      Read(Form(c.form), c.bytes);
      ADD_FAILURE() << c.reason;
    } catch (const QmError& error) {
      EXPECT_EQ(error.Number(), err::kInvalidCall);
      // The error number is the same for each case, so the reason in the description is what tells
      // them apart.
      EXPECT_NE(error.Description().find("The data file 'data' cannot be read: " + c.reason),
                std::string::npos)
          << error.Description();
    }
  }
}

}  // namespace
}  // namespace quillmate
