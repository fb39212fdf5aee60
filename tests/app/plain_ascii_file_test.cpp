// A data file of plain ASCII may be kept as it was read; what the reader gives must still be
// what the file's text converted from the code page gives, in every code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/text_data_file.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/code_page.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

struct Reading {
  std::vector<std::string> values;
  int error = 0;  // the error that ended the reading, 0 for none
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading ReadAll(TextDataReader reader) {
  Reading reading;
  try {
    while (!reader.AtEnd()) reading.values.push_back(reader.ReadValue());
  } catch (const QmError& e) {
    reading.error = e.Number();
  }
  return reading;
}

class PlainAsciiFile : public ::testing::Test {};

TEST_F(PlainAsciiFile, ReadsAsItsTextConvertedFromEveryCodePage) {
  const std::vector<std::string> contents = {
      "\"plain\",\"text\"\r\n12,\tTRUE\t\r\n",
      "\"a+AGE-b\",\"c\"\r\n",            // UTF-7 reads "+AGE-" as "a"
      "\"~{<:Ky2;~}\",\"x\"\r\n",         // HZ switches to GB2312 at "~{"
      "\"yen \\ and tilde ~\",\"\"\r\n",  // some Japanese code pages read these otherwise
      "\"odd\",\"length\"\n",
      "\"not plain \x1B$B\",\"x\"\r\n",  // an escape: not plain, always converted
      "\"caf\xE9\",1\r\n",
  };
  const std::vector<std::string> code_pages = {
      "",         "CP1252",   "CP932",  "UTF-8",       "UTF-7",
      "UTF-16LE", "UTF-16BE", "IBM037", "ISO-2022-JP", "HZ"};
  TempFolder folder;
  const std::string path = folder.File("data.txt");
  int code_pages_tried = 0;
  for (const std::string& code_page : code_pages) {
    CodePage page;
    try {
      page = CodePage::Named(code_page);
    } catch (const QmError&) {
      continue;  // not offered by this system's iconv
    }
    ++code_pages_tried;
    for (const std::string& content : contents) {
      SCOPED_TRACE("code page '" + code_page + "', file '" + content + "'");
      WriteBytes(path, content);
      const Reading converted = ReadAll(TextDataReader(page.FromAnsi(ReadWholeFile(path))));
      EXPECT_EQ(ReadAll(TextDataReader::FromFile(path, page)), converted);
    }
  }
  EXPECT_GE(code_pages_tried, 5);
}

TEST_F(PlainAsciiFile, KeepsTheBytesInTheUsualCodePage) {
  TempFolder folder;
  const std::string path = folder.File("data.txt");
  WriteBytes(path, "\"a b\",\"c\\qd\"\r\n  7 ,x\r\n");
  EXPECT_EQ(ReadAll(TextDataReader::FromFile(path, CodePage())),
            (Reading{{"a b", "c\\qd", "7", "x"}, 0}));
}

TEST_F(PlainAsciiFile, ConvertsAFileWithOneByteBeyondAsciiWhereverItLies) {
  // The check looks at eight bytes at a time: the byte must be found in every lane.
  const CodePage page = CodePage::Named("CP1252");
  const std::string plain = "\"abcdefghijklmnopqrstuvwxyz\",1\r\n";
  for (std::size_t at = 1; at + 1 < plain.find("\",1"); ++at) {
    std::string content = plain;
    content[at] = '\xE9';
    SCOPED_TRACE("byte at " + std::to_string(at));
    EXPECT_EQ(ReadAll(TextDataReader(content, page)),
              ReadAll(TextDataReader(page.FromAnsi(content))));
    EXPECT_NE(ReadAll(TextDataReader(content, page)).values.at(0).find("\xC3\xA9"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace quillmate
