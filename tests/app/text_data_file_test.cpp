/*
 * Checks the quoted text format both ways: values pass through EscapeValue and TextDataWriter to
 * code page bytes, and return through TextDataReader and UnescapeValue. The constructor settles
 * how a writer works: in memory, with the result taken by AnsiBytes or Save, or straight to a
 * path, where output waits in a temporary until Commit replaces the old file. The reader sees one
 * stream of values and does not report where lines end. Failure tests pass a failing write step in
 * place of SystemFileWrite and then look at what is left in the folder.
 */
#include "format/text_data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/failing_file_write.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// One pair serves both directions: the escape test goes from plain to escaped, the unescape test
// from escaped to plain. The two tables stay separate because unescaping also accepts capital
// letters, which escaping does not write.
struct EscapeCase {
  std::string plain;
  std::string escaped;
};

TEST(EscapeValue, ReplacesQuoteLineFeedAndCarriageReturnOnly) {
  const std::vector<EscapeCase> cases = {
      {"", ""},
      {"plain text, with comma", "plain text, with comma"},
      {"say \"hi\"", "say \\qhi\\q"},
      {"two\r\nlines", "two\\r\\nlines"},
      {"lf\nonly", "lf\\nonly"},
      {"cr\ronly", "cr\\ronly"},
      {"C:\\temp\\x", "C:\\temp\\x"},  // the backslash itself is not escaped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeValue(c.plain), c.escaped) << c.plain;
  }
}

// Only a backslash followed by q, n or r, in either case, is an escape. Before another letter, as
// in \x, or at the very end of the text, the backslash stays as it is.
TEST(UnescapeValue, UndoesEscapesInEitherCaseInOrder) {
  const std::vector<EscapeCase> cases = {
      {"", ""},
      {"\"", "\\q"},
      {"\"", "\\Q"},
      {"\n", "\\n"},
      {"\n", "\\N"},
      {"\r", "\\r"},
      {"\r", "\\R"},
      {"a\r\nb", "a\\r\\nb"},
      // A typed Windows path does not survive: \n becomes a line feed.
      {"C:\nes\\x", "C:\\nes\\x"},
      {"\\x", "\\x"},
      {"end\\", "end\\"},
      {"\\\"", "\\\\q"},  // the second backslash pairs with q
      {"\\", "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnescapeValue(c.escaped), c.plain) << c.escaped;
  }
}

// The round trip holds for texts without backslashes only. C:\new would pass EscapeValue unchanged
// and come back with a line feed in place of \n, so such a text does not belong in this list.
TEST(UnescapeValue, RestoresEveryEscapedTextWithoutBackslashes) {
  for (const std::string text :
       {"a\"b\"c", "\r\n\r\n", "x,\"y\"\rz\n", "\"\"", "no escapes at all"}) {
    EXPECT_EQ(UnescapeValue(EscapeValue(text)), text);
  }
}

// A comma goes between values, not after them, so EndLine must also clear the writer's memory of a
// value before it: "second" opens its line without a comma. Numbers stand without quotes, as -12
// does.
TEST(TextDataWriter, QuotesEveryValueSeparatesByCommasEndsLinesWithCrLf) {
  TextDataWriter writer{CodePage()};
  writer.WriteText("a");
  writer.WriteText("");
  writer.WriteText("b, c");
  writer.EndLine();
  writer.WriteText("second");
  writer.WriteNumber(-12);
  writer.EndLine();
  EXPECT_EQ(writer.AnsiBytes(), "\"a\",\"\",\"b, c\"\r\n\"second\",-12\r\n");
}

// WriteQuotedLine has to match the calls for single values byte for byte. The length 9 given for
// nul\0kept is one more than its 8 characters, so that value holds a zero byte in the middle and
// another at its end.
TEST(TextDataWriter, AWholeLineIsTheLineItsValuesWrittenOneByOneMake) {
  const std::vector<std::vector<std::string>> lines = {
      {""},
      {"plain", "say \"hi\"", "two\r\nlines"},
      {"\"\"\"", "C:\\temp\\n", std::string("nul\0kept", 9), ""},
      {"cr\r", "lf\n", "\"", "Caf\xC3\xA9"},
  };
  for (const std::vector<std::string>& values : lines) {
    // Every second column escaped, the others written as they stand.
    std::vector<bool> escaped;
    // Column 0 is written as it stands, column 1 escaped, column 2 as it stands, and so on. Each
    // line of two or more values therefore takes both paths.
    for (std::size_t j = 0; j < values.size(); ++j) escaped.push_back(j % 2 == 1);
    TextDataWriter one_by_one{CodePage()};
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (escaped[j]) {
        one_by_one.WriteEscapedText(values[j]);
      } else {
        one_by_one.WriteText(values[j]);
      }
    }
    one_by_one.EndLine();
    TextDataWriter whole{CodePage()};
    whole.WriteQuotedLine(values, escaped);
    // The second call shows that a whole line leaves the writer ready for the next one: a comma
    // left over from the first line would make the bytes differ.
    whole.WriteQuotedLine(values, escaped);
    EXPECT_EQ(whole.AnsiBytes(), one_by_one.AnsiBytes() + one_by_one.AnsiBytes()) << values[0];
  }
}

TEST(TextDataWriter, WritesTheAnsiCodePageAndKeepsNulCharacters) {
  TextDataWriter writer{CodePage()};
  writer.WriteText("Caf\xC3\xA9");  // UTF-8 e with acute
  // The length must be given, since a string made from the bare literal would stop at the first
  // zero byte and hold just "ab".
  writer.WriteText(std::string("ab\0\0", 4));
  writer.EndLine();
  // The 15 bytes are 6 for the quoted Caf\xE9, a comma, 6 for the quoted value with its two zero
  // bytes, and the line end. The two UTF-8 bytes of the accented e have become one.
  EXPECT_EQ(writer.AnsiBytes(), std::string("\"Caf\xE9\",\"ab\0\0\"\r\n", 15));
}

TEST(TextDataWriter, NothingWrittenGivesAnEmptyFile) {
  TempFolder folder;
  const std::string path = folder.File("empty.txt");
  WriteBytes(path, "old content");
  // Saving without a single value still replaces the file, so the old content must not survive.
  TextDataWriter(CodePage()).Save(path, SystemFileWrite());
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(TextDataWriter, SaveReplacesTheFileAndKeepsItWhenWritingFails) {
  TempFolder folder;
  const std::string path = folder.File("data.txt");
  WriteBytes(path, "precious");
  TextDataWriter writer{CodePage()};
  writer.WriteText("new");
  writer.EndLine();

  // The write step gives out before the 7 bytes of "new" with its quotes and line end are through,
  // so Save stops partway and must leave the old file whole.
  testing::FailingFileWrite failing(2);
  EXPECT_THROW(writer.Save(path, failing), QmError);
  EXPECT_EQ(ReadBytes(path), "precious");

  // The same writer is saved again: a failed Save must not use up or alter the text it holds.
  writer.Save(path, SystemFileWrite());
  EXPECT_EQ(ReadBytes(path), "\"new\"\r\n");
}

// Lines long enough to make several pieces, with characters of two and three UTF-8 bytes
// (one each side of every possible piece end) and a value naming no character.
void WriteManyLines(TextDataWriter& writer, int lines) {
  for (int line = 0; line < lines; ++line) {
    writer.WriteText("Caf\xC3\xA9 " + std::to_string(line) + std::string(150, 'x'));
    // The run of y grows from 0 to 39 and starts again, so line lengths vary and the euro signs
    // fall at shifting places relative to the piece ends.
    writer.WriteText("\xE2\x82\xAC" + std::string(line % 40, 'y') + "\xE2\x82\xAC");
    writer.WriteText("\xF0\x9F\x98\x80");  // not in the code page: one '?'
    writer.WriteNumber(line);
    writer.EndLine();
  }
}

std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives no fixed order, so the names are sorted to make comparison with a
  // list possible.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TextDataWriter, StreamsTheSameBytesAsTheFileMadeInMemory) {
  constexpr int kLines = 5000;  // about 1 MiB: several pieces
  TextDataWriter in_memory{CodePage()};
  WriteManyLines(in_memory, kLines);
  const std::string expected = in_memory.AnsiBytes();
  // Guards the test itself: if the pieces grew or the lines shrank, the text could fit in too few
  // pieces to exercise streaming.
  ASSERT_GT(expected.size(), 3 * TextDataWriter::kStreamPieceBytes);

  TempFolder folder;
  const std::string path = folder.File("data.txt");
  WriteBytes(path, "old");
  TextDataWriter streaming(path, CodePage(), SystemFileWrite());
  WriteManyLines(streaming, kLines);
  // Before the commit most of the file waits in the temporary beside the old one.
  const std::vector<std::string> names = FolderListing(folder.Path());
  ASSERT_EQ(names.size(), 2u);
  // The temporary's name is not fixed here; it is whichever of the two names is not the target.
  const std::string temporary = names[0] == "data.txt" ? names[1] : names[0];
  const std::string written = ReadBytes(folder.File(temporary));
  // At most one piece may still be held in memory, and what has reached the disk must be an exact
  // beginning of the final file.
  EXPECT_GE(written.size(), expected.size() - TextDataWriter::kStreamPieceBytes);
  EXPECT_EQ(written, expected.substr(0, written.size()));
  EXPECT_EQ(ReadBytes(path), "old");

  // Commit must also write out the part still held back, including a line that was never ended,
  // and add no line end of its own.
  streaming.WriteText("last line without an end");
  streaming.Commit();
  EXPECT_EQ(ReadBytes(path), expected + "\"last line without an end\"");
  EXPECT_EQ(FolderListing(folder.Path()), std::vector<std::string>{"data.txt"});
}

TEST(TextDataWriter, AStreamThatFailsOrIsLeftKeepsTheOldFileAndLeavesNoTemporary) {
  const struct {
    const char* name;
    // A count of two pieces plus 5 lets whole pieces reach the temporary before the failure, while
    // 10 stops inside the first one.
    std::int64_t fault_after;  // -1: no fault, the writer is only abandoned
  } cases[] = {{"abandoned", -1},
               {"first piece fails", 10},
               {"later piece fails", 2 * TextDataWriter::kStreamPieceBytes + 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("data.txt");
    WriteBytes(path, "precious");
    // The -1 of the abandoned case is raised to 0 because the cast to an unsigned type would turn
    // it into a huge number. That case does not use this object.
    testing::FailingFileWrite failing(
        static_cast<std::uint64_t>(std::max<std::int64_t>(c.fault_after, 0)));
    // The cast gives both branches the same base type, so the reference binds to the chosen object
    // itself.
    FileWriteStep& write =
        c.fault_after >= 0 ? static_cast<FileWriteStep&>(failing) : SystemFileWrite();
    bool failed = false;
    try {
      // The writer lives inside the try block, so its destructor has run before the folder is
      // examined, whether the block ended normally or by an error.
      TextDataWriter writer(path, CodePage(), write);
      WriteManyLines(writer, 5000);
    } catch (const QmError& e) {
      failed = true;
      EXPECT_EQ(e.Number(), err::kPathFileAccess);
    }
    EXPECT_EQ(failed, c.fault_after >= 0);
    EXPECT_EQ(ReadBytes(path), "precious");
    EXPECT_EQ(FolderListing(folder.Path()), std::vector<std::string>{"data.txt"});
  }
}

TEST(TextDataWriter, EachWayOfWritingRefusesTheOthersCalls) {
  TempFolder folder;
  TextDataWriter streaming(folder.File("streamed.txt"), CodePage(), SystemFileWrite());
  EXPECT_THROW(streaming.AnsiBytes(), QmError);
  EXPECT_THROW(streaming.Save(folder.File("other.txt"), SystemFileWrite()), QmError);
  TextDataWriter in_memory{CodePage()};
  EXPECT_THROW(in_memory.Commit(), QmError);
  // The refused calls must not have spoiled the stream: Commit still succeeds, gives an empty file
  // for no values, and the listing shows that the refused Save left no other.txt.
  streaming.Commit();
  EXPECT_EQ(ReadBytes(folder.File("streamed.txt")), "");
  EXPECT_EQ(FolderListing(folder.Path()), std::vector<std::string>{"streamed.txt"});
}

std::vector<std::string> ReadAll(const std::string& text) {
  TextDataReader reader(text);
  std::vector<std::string> values;
  while (!reader.AtEnd()) values.push_back(reader.ReadValue());
  return values;
}

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<std::string> values;
};

// A comma promises a further value if a line end follows: "a", then a line end gives "a" and an
// empty value, and two commas give three empty values. Lines with nothing but blanks give none.
// Quoted text is kept exactly, unquoted text loses the blanks around it.
TEST(TextDataReader, ReadsValuesAsOneStream) {
  const std::vector<ReadCase> cases = {
      {"as written", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n", {"a", "b", "c", "d"}},
      {"empty file", "", {}},
      {"no final line end", "\"a\",\"b\"", {"a", "b"}},
      {"empty quoted value", "\"\",\"\"\r\n", {"", ""}},
      {"comma inside quotes", "\"a,b\",\"c\"\r\n", {"a,b", "c"}},
      {"lone LF line ends", "\"a\"\n\"b\"\n", {"a", "b"}},
      {"lone CR line ends", "\"a\"\r\"b\"\r", {"a", "b"}},
      {"line end inside quotes", "\"two\r\nlines\",\"x\"\r\n", {"two\r\nlines", "x"}},
      {"unquoted values trimmed", "  12  ,\tTRUE\t,x y \r\n", {"12", "TRUE", "x y"}},
      {"unquoted number", "4,\"a\"\r\n", {"4", "a"}},
      {"junk after closing quote skipped", "\"a\"junk,\"b\"  \r\n", {"a", "b"}},
      {"quote inside unquoted value", "a\"b,c\r\n", {"a\"b", "c"}},
      {"blanks before a quoted value", "   \"a\",  \"b\"\r\n", {"a", "b"}},
      {"commas only", ",,\r\n", {"", "", ""}},
      {"empty lines skipped", "\r\n\"a\"\r\n\r\n  \r\n\n\"b\"\r\n\r\n", {"a", "b"}},
      {"blank after last line", "\"a\"\r\n   \r\n  ", {"a"}},
      {"line ends only", "\r\n\r\n\n\r", {}},
      {"NUL characters kept", std::string("\"ab\0\0\",1\r\n", 10), {std::string("ab\0\0", 4), "1"}},
      {"value ends a line after comma", "\"a\",\r\n\"b\"\r\n", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.text), c.values) << c.name;
  }
}

// At the end of the text a trailing comma promises nothing, unlike one before a line end: after
// "a", the next read is an error. A quote that never closes fails the same way instead of
// returning the partial value.
TEST(TextDataReader, ReadingPastTheEndIsErrorSixtyTwo) {
  const std::vector<ReadCase> cases = {
      {"empty", "", {}},
      {"after the last value", "\"a\"\r\n", {"a"}},
      {"after a trailing comma", "\"a\",", {"a"}},
      {"only blanks left", "\"a\",   ", {"a"}},
      {"unterminated quote", "\"a\",\"never closed\r\n", {"a"}},
  };
  for (const auto& c : cases) {
    TextDataReader reader(c.text);
    for (const auto& expected : c.values) EXPECT_EQ(reader.ReadValue(), expected) << c.name;
    try {
      reader.ReadValue();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const QmError& error) {
      EXPECT_EQ(error.Number(), 62) << c.name;
      EXPECT_EQ(error.Description(), "Input past end of file") << c.name;
    }
  }
}

TEST(TextDataReader, ValuesMatchWhatTheWriterWrote) {
  const std::vector<std::string> values = {
      "x", "", "with \"quote\"", "a,b", "multi\r\nline", "  blanks  "};
  TextDataWriter writer{CodePage()};
  for (const auto& v : values) writer.WriteText(EscapeValue(v));
  // Escaping comes before writing and unescaping after reading. The blanks around the last value
  // survive because quoted values are not trimmed.
  writer.EndLine();
  TextDataReader reader(writer.AnsiBytes());
  for (const auto& v : values) EXPECT_EQ(UnescapeValue(reader.ReadValue()), v);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextDataReader, AHugeFileOfLineEndsEndsCleanly) {
  // Four million line ends must be passed over without a call nested for each one, which would
  // exhaust the stack.
  TextDataReader reader(std::string(4u << 20, '\n'));
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW(reader.ReadValue(), QmError);

  // Millions of empty values are read one by one, each in constant time.
  TextDataReader commas(std::string(2u << 20, ','));
  std::size_t count = 0;
  while (commas.RemainingBytes() > 0) {
    EXPECT_EQ(commas.ReadValue(), "");
    ++count;
  }
  // Each comma closes one empty value and none follows the last comma, so the count equals the
  // 2,097,152 commas.
  EXPECT_EQ(count, 2u << 20);
}

TEST(TextDataReader, FromFileConvertsFromTheAnsiCodePage) {
  TempFolder folder;
  const std::string path = folder.File("ansi.txt");
  // These are code page bytes, one for each character. The reader hands out UTF-8, so the accented
  // e returns as two bytes and the euro sign as three.
  WriteBytes(path, "\"Caf\xE9\",\"\x80\"\r\n");
  TextDataReader reader = TextDataReader::FromFile(path, CodePage());
  EXPECT_EQ(reader.ReadValue(), "Caf\xC3\xA9");
  EXPECT_EQ(reader.ReadValue(), "\xE2\x82\xAC");  // the euro sign of windows-1252
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextDataReader, FromFileOfAMissingFileIsFileNotFound) {
  TempFolder folder;
  try {
    TextDataReader::FromFile(folder.File("missing.txt"), CodePage());
    ADD_FAILURE() << "no error";
  } catch (const QmError& error) {
    EXPECT_EQ(error.Number(), 53);
  }
}

}  // namespace
}  // namespace quillmate
