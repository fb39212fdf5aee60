/*
 * Writes and reads lines of comma-separated values. The writer appends to one UTF-8 buffer and
 * converts it to the code page on output: as a whole when it works in memory, or in pieces when it
 * holds a file, and that file's presence decides which output calls are allowed. The reader moves
 * a position over one view of the text: a read finds the value's start, cuts the value out, then
 * consumes one separator, which settles whether line ends met next are skipped. Values come back
 * still escaped, so undoing the escapes is the caller's step.
 */
#include "format/text_data_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// One left-to-right pass replacing backslash + `letter` (either case) by `replacement`.
std::string ReplaceEscape(std::string_view text, char lower, char replacement) {
  const char upper = static_cast<char>(lower - 'a' + 'A');
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that is the last character, or stands before another letter, is copied
    // unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == lower || text[i + 1] == upper)) {
      out += replacement;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

namespace {

// By byte: the letter after the backslash that stands for it in an escaped value, or 0.
constexpr std::array<char, 256> kEscapeLetter = [] {
  std::array<char, 256> letter{};
  letter['"'] = 'q';
  letter['\n'] = 'n';
  letter['\r'] = 'r';
  return letter;
}();

// Writes `value` with the escapes of EscapeValue at `at`, which has room for twice its
// bytes; returns the end. One look-up per byte: this runs over every byte written.
char* WriteEscaped(char* at, std::string_view value) {
  for (const char c : value) {
    const char letter = kEscapeLetter[static_cast<unsigned char>(c)];
    if (letter == 0) {
      *at++ = c;
    } else {
      *at++ = '\\';
      *at++ = letter;
    }
  }
  return at;
}

// Appends `value` with the escapes of EscapeValue.
void AppendEscaped(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  // Sized for the worst case, where each byte becomes two, then cut to what was written: a"b gets
  // room for 6 bytes and keeps 4.
  out.resize(start + 2 * value.size());
  out.resize(static_cast<std::size_t>(WriteEscaped(out.data() + start, value) - out.data()));
}

}  // namespace

std::string EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  AppendEscaped(out, value);
  return out;
}

std::string UnescapeValue(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  // No replacement is a backslash or a letter, so no pass creates an escape for a later one to
  // find.
  std::string text = ReplaceEscape(value, 'q', '"');
  text = ReplaceEscape(text, 'n', '\n');
  return ReplaceEscape(text, 'r', '\r');
}

TextDataWriter::TextDataWriter(CodePage code_page) : code_page_(std::move(code_page)) {}

TextDataWriter::TextDataWriter(const std::string& path, CodePage code_page, FileWriteStep& write)
    : code_page_(std::move(code_page)), file_(std::make_unique<AtomicFileWriter>(path, write)) {
  text_.reserve(kStreamPieceBytes + kStreamPieceBytes / 4);
}

TextDataWriter::~TextDataWriter() = default;

void TextDataWriter::BeginValue() {
  // The comma goes before a value, not after it, so a line never ends in a comma that would read
  // back as one more, empty value.
  if (!at_line_start_) text_ += ',';
  at_line_start_ = false;
}

void TextDataWriter::WriteText(std::string_view utf8_value) {
  BeginValue();
  text_ += '"';
  text_ += utf8_value;
  text_ += '"';
}

void TextDataWriter::WriteEscapedText(std::string_view utf8_value) {
  BeginValue();
  text_ += '"';
  AppendEscaped(text_, utf8_value);
  text_ += '"';
}

void TextDataWriter::WriteNumber(std::int64_t value) {
  BeginValue();
  text_ += std::to_string(value);
}

void TextDataWriter::EndLine() {
  text_ += "\r\n";
  at_line_start_ = true;
  // Pieces end with a line, so no character is cut and each converts on its own.
  if (file_ && text_.size() >= kStreamPieceBytes) WriteGathered();
}

void TextDataWriter::WriteQuotedLine(std::span<const std::string> utf8_values,
                                     const std::vector<bool>& escaped) {
  std::size_t most = 2;  // CR LF
  // Per value: its bytes doubled, two quotes and a comma. The values a and b", both escaped,
  // reserve 2 + 5 + 7 = 14 bytes and use 11. The loop below writes through a raw pointer without
  // checks, so any text added to the line must be counted here too.
  for (const std::string& value : utf8_values) most += 2 * value.size() + 3;
  const std::size_t start = text_.size();
  text_.resize(start + most);
  char* at = text_.data() + start;
  for (std::size_t j = 0; j < utf8_values.size(); ++j) {
    if (j > 0) *at++ = ',';
    *at++ = '"';
    const std::string& value = utf8_values[j];
    // Indexed without a check: escaped needs at least as many entries as there are values.
    if (escaped[j]) {
      at = WriteEscaped(at, value);
    } else {
      at = std::copy(value.begin(), value.end(), at);
    }
    *at++ = '"';
  }
  *at++ = '\r';
  *at++ = '\n';
  text_.resize(static_cast<std::size_t>(at - text_.data()));
  at_line_start_ = true;
  if (file_ && text_.size() >= kStreamPieceBytes) WriteGathered();
}

void TextDataWriter::WriteGathered() {
  // Uses file_ unchecked, so callers test it first. Clearing keeps a later piece from repeating
  // this text.
  file_->Write(code_page_.ToAnsi(text_));
  text_.clear();
}

void TextDataWriter::RequireInMemory() const {
  // When streaming, text_ holds just the part not yet written, so an image made from it would lack
  // the earlier lines.
  if (file_) Raise(err::kInvalidCall, "The data file is written as it goes, not in one piece");
}

std::string TextDataWriter::AnsiBytes() const {
  RequireInMemory();
  return code_page_.ToAnsi(text_);
}

void TextDataWriter::Save(const std::string& path, FileWriteStep& write) const {
  RequireInMemory();
  WriteFileAtomic(path, AnsiBytes(), write);
}

void TextDataWriter::Commit() {
  if (!file_) Raise(err::kInvalidCall, "The data file is kept in memory; it has no file to commit");
  // Whatever is gathered goes out, including a last line that EndLine has not closed.
  WriteGathered();
  file_->Commit();
}

// Members are initialised in the order they are declared, text_ after converted_ and file_, so the
// view is taken once its owner holds the text.
TextDataReader::TextDataReader(std::string utf8_text)
    : converted_(std::move(utf8_text)), text_(converted_) {}

TextDataReader::TextDataReader(FileBytes plain_ascii_file)
    : file_(std::move(plain_ascii_file)), text_(file_.Text()) {}

TextDataReader::TextDataReader(std::string_view bytes, const CodePage& code_page) {
  if (code_page.KeepsPlainAscii() && IsPlainAscii(bytes)) {
    text_ = bytes;
  } else {
    converted_ = code_page.FromAnsi(bytes);
    text_ = converted_;
  }
}

std::size_t TextDataReader::NextValuePosition() const {
  bool line_start = at_line_start_;
  return NextValueStart(line_start);
}

TextDataReader TextDataReader::FromFile(const std::string& path, const CodePage& code_page,
                                        std::uint64_t max_bytes) {
  FileBytes bytes = ReadFileBytes(path, max_bytes);
  // Plain ASCII bytes are their own UTF-8: the file's bytes are kept as they are, instead of
  // a converted copy as large as the file.
  if (code_page.KeepsPlainAscii() && IsPlainAscii(bytes.Text())) {
    // This return and the next build the reader directly in the caller's object, as they must with
    // the move constructor deleted; a named local could not be returned.
    return TextDataReader(std::move(bytes));
  }
  return TextDataReader(code_page.FromAnsi(bytes.Text()));
}

// After a comma the flag is false, so a line end stops the search and the value there is empty: a,
// CR LF holds "a" and "". With the flag true, the same line end would be passed over. A comma
// followed by nothing but blanks leads to the end of the text, and so to no value.
std::size_t TextDataReader::NextValueStart(bool& line_start) const {
  std::size_t pos = pos_;
  for (;;) {
    while (pos < text_.size() && IsBlank(text_[pos])) ++pos;
    // A line end met where a line begins closes an empty line, which holds no value.
    if (line_start && pos < text_.size() && IsLineEnd(text_[pos])) {
      if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') ++pos;
      ++pos;
      continue;
    }
    return pos;
  }
}

bool TextDataReader::AtEnd() const {
  bool line_start = at_line_start_;
  return NextValueStart(line_start) >= text_.size();
}

void TextDataReader::ConsumeSeparator() {
  // Stands when the value reached the end of the text; ReadValueView leaves pos_ on a comma, a
  // line end or that end.
  last_separator_ = Separator::kEnd;
  if (pos_ >= text_.size()) return;
  const char c = text_[pos_];
  if (c == ',') {
    ++pos_;
    at_line_start_ = false;
    last_separator_ = Separator::kComma;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    at_line_start_ = true;
    last_separator_ = Separator::kLineEnd;
  } else if (c == '\n') {
    ++pos_;
    at_line_start_ = true;
    last_separator_ = Separator::kLineEnd;
  }
}

std::string TextDataReader::ReadValue() {
  return std::string(ReadValueView());
}

namespace {

// Where the first comma or line end at or after `from` stands, or the end of `text`. Mostly
// the very next character: looked at in place.
std::size_t SeparatorAt(std::string_view text, std::size_t from) {
  while (from < text.size() && text[from] != ',' && text[from] != '\r' && text[from] != '\n') {
    ++from;
  }
  return from;
}

}  // namespace

std::string_view TextDataReader::ReadValueView() {
  // Kept in pos_ even if the read then fails: at the end of the text, or on a quote that never
  // closes, a repeated read raises the same error.
  pos_ = NextValueStart(at_line_start_);
  if (pos_ >= text_.size()) Raise(err::kInputPastEnd);

  const std::string_view text = text_;
  std::string_view value;
  skipped_after_quote_ = {};
  if (text[pos_] == '"') {
    const std::size_t close = text.find('"', pos_ + 1);
    if (close == std::string_view::npos) Raise(err::kInputPastEnd);
    value = text.substr(pos_ + 1, close - pos_ - 1);
    // For "ab" x ,7 the closing quote is at 3 and the comma at 7: the value is ab, the skipped
    // text is x without its blanks, and the next read begins at 7's own place, 8.
    pos_ = SeparatorAt(text, close + 1);
    std::size_t first = close + 1;
    std::size_t last = pos_;
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    skipped_after_quote_ = text.substr(first, last - first);
  } else {
    const std::size_t end = SeparatorAt(text, pos_);
    std::size_t last = end;
    while (last > pos_ && IsBlank(text[last - 1])) --last;
    // The value stops at last but pos_ moves to end, past the trailing blanks, because
    // ConsumeSeparator looks at just the one character under pos_.
    value = text.substr(pos_, last - pos_);
    pos_ = end;
  }
  ConsumeSeparator();
  return value;
}

}  // namespace quillmate
