// The text data file (and the definition file, which shares its layout): double-quoted
// values separated by commas, CR LF after each line, text in the ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/platform/code_page.h"
#include "util/platform/files.h"

namespace quillmate {

// Replaces a double quote by "\q", then a line feed by "\n", then a carriage return by
// "\r", so that a written value never holds the characters that delimit it.
std::string EscapeValue(std::string_view value);
// Undoes the escapes in the same order ("\q", "\n", "\r"), the letter in either case.
std::string UnescapeValue(std::string_view value);

class AtomicFileWriter;
class FileWriteStep;

// Collects lines of values. Kept in memory (the default), the whole file is made in one
// piece (AnsiBytes, Save). Given a path, the writer streams: whole lines go to that file
// in pieces as they gather, and Commit puts the file in the old one's place; until then,
// and for good when the writer is destroyed uncommitted, the old file stays as it was.
class TextDataWriter {
 public:
  // The text a streaming writer gathers before it converts and writes it.
  static constexpr std::size_t kStreamPieceBytes = 64 * 1024;

  // The file is written in `code_page`.
  explicit TextDataWriter(CodePage code_page);
  // Starts the file at `path`, written through `write` (which must outlive the writer);
  // error 75 when it cannot be created there.
  TextDataWriter(const std::string& path, CodePage code_page, FileWriteStep& write);
  ~TextDataWriter();
  TextDataWriter(const TextDataWriter&) = delete;
  TextDataWriter& operator=(const TextDataWriter&) = delete;

  // A value between double quotes, written as given (the caller escapes it if needed).
  void WriteText(std::string_view utf8_value);
  // A value between double quotes, escaped as EscapeValue does.
  void WriteEscapedText(std::string_view utf8_value);
  // A number in decimal, without quotes.
  void WriteNumber(std::int64_t value);
  // Ends the line with CR LF; a streaming writer may write the gathered lines (error 75).
  void EndLine();
  // A whole line of values between double quotes, value j escaped when escaped[j], ended
  // as EndLine ends it: the same text as WriteText, WriteEscapedText and EndLine give, made
  // in one go. The line must not be begun.
  void WriteQuotedLine(std::span<const std::string> utf8_values, const std::vector<bool>& escaped);

  // In memory: the file image in the writer's code page.
  std::string AnsiBytes() const;
  // In memory: creates or replaces the file atomically through `write`, the old file
  // staying as it was on failure.
  void Save(const std::string& path, FileWriteStep& write) const;
  // Streaming: writes the rest and replaces the file (error 75; the old file then stays).
  void Commit();

 private:
  void BeginValue();
  void RequireInMemory() const;
  // Converts the gathered text, which ends where a line ends, and writes it to the file.
  void WriteGathered();

  std::string text_;  // UTF-8, converted on output; when streaming, only what is not written
  bool at_line_start_ = true;
  CodePage code_page_;
  std::unique_ptr<AtomicFileWriter> file_;  // null in memory
};

// Reads values one after another, as one stream; line ends only separate values.
//
// - A value beginning with a double quote runs to the next double quote (commas and line
//   breaks inside belong to it); anything after the closing quote up to the next comma or
//   line end is skipped.
// - Any other value runs to the next comma or line end; blanks (space, tab) around it are
//   dropped, and a double quote inside it is an ordinary character.
// - After a value one comma or one line end is consumed; CR LF, a lone CR and a lone LF
//   are line ends alike.
// - Empty lines between records are skipped; blanks and line ends at the end of the file
//   count as its end, while a comma followed by a line end still holds an empty value.
// - Reading where the file has no value left raises error 62 ("Input past end of file"),
//   as does a quoted value that the file ends inside.
class TextDataReader {
 public:
  // `utf8_text` is the file's content already converted from the ANSI code page.
  explicit TextDataReader(std::string utf8_text);
  // The values are read where the text is held, so the reader stays where it was made.
  TextDataReader(TextDataReader&&) = delete;
  TextDataReader& operator=(TextDataReader&&) = delete;
  // Reads `bytes`, written in `code_page`, which must outlive the reader: plain ASCII is read
  // where it lies, anything else from a converted copy the reader keeps.
  TextDataReader(std::string_view bytes, const CodePage& code_page);
  // Reads the whole file, written in `code_page` (errors 53 and 75 as ReadWholeFile raises
  // them; a file larger than `max_bytes` is refused before it is read).
  static TextDataReader FromFile(const std::string& path, const CodePage& code_page,
                                 std::uint64_t max_bytes = 1ull << 30);

  // The UTF-8 text being read, and where in it the next value begins.
  std::string_view Text() const { return text_; }
  std::size_t NextValuePosition() const;

  // No value is left: only blanks (and, where a line begins, line ends) remain.
  bool AtEnd() const;
  std::string ReadValue();
  // The same value, seen in place: valid until the next read, so a caller reading many
  // values need not make a string of each.
  std::string_view ReadValueView();
  // Bytes not yet read (of the UTF-8 text).
  std::size_t RemainingBytes() const { return text_.size() - pos_; }

  // What ended the value last read: a comma, a line end, or the end of the text.
  enum class Separator { kComma, kLineEnd, kEnd };
  Separator LastSeparator() const { return last_separator_; }
  // What stood between the closing quote of the value last read and its separator, blanks
  // taken off (a quotation mark inside a value ends it there); empty for most values.
  std::string_view SkippedAfterQuote() const { return skipped_after_quote_; }

 private:
  // Where the next value begins: blanks skipped, and empty lines where a line begins.
  std::size_t NextValueStart(bool& line_start) const;
  void ConsumeSeparator();

  explicit TextDataReader(FileBytes plain_ascii_file);

  std::string converted_;  // the text, when it is not the file's bytes as they are
  FileBytes file_;         // the file's bytes, when they are plain ASCII
  std::string_view text_;  // the one of the two that holds the text
  std::size_t pos_ = 0;
  bool at_line_start_ = true;
  Separator last_separator_ = Separator::kEnd;
  std::string_view skipped_after_quote_;
};

}  // namespace quillmate
