#include "format/classic_text_records.h"

#include <algorithm>

#include "format/field_types.h"

namespace quillmate {
namespace {

// A picture column's path is written and read as it is; every other value is escaped.
std::vector<bool> EscapedColumns(const DataColumns& columns) {
  std::vector<bool> escaped;
  for (const std::int32_t code : columns.codes) escaped.push_back(code != kDINK);
  return escaped;
}

// Line ends in `text`: CR LF, a lone CR and a lone LF count one each. Each record asks for
// its line, so the whole file passes through here: memchr finds the few line-end bytes.
std::size_t LineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    ++ends;
  }
  for (std::size_t at = text.find('\r'); at != std::string_view::npos;
       at = text.find('\r', at + 1)) {
    if (at + 1 == text.size() || text[at + 1] != '\n') ++ends;  // a lone CR
  }
  return ends;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A file that begins with the UTF-8 byte-order mark says it is UTF-8, whatever the code
// page: it is read so, without the mark.
TextDataReader ReaderOf(std::string_view bytes, const std::string& path,
                        const CodePage& code_page) {
  if (bytes.starts_with(kByteOrderMark)) {
    return TextDataReader(std::string(Utf8DataFileText(bytes, path)));
  }
  return TextDataReader(bytes, code_page);
}

}  // namespace

ClassicTextRecordReader::ClassicTextRecordReader(std::string_view bytes, const std::string& path,
                                                 const DataColumns& columns,
                                                 const CodePage& code_page)
    : path_(path),
      reader_(ReaderOf(bytes, path, code_page)),
      escaped_(EscapedColumns(columns)),
      unescaped_(columns.codes.size()) {}

std::size_t ClassicTextRecordReader::LineAt(std::size_t position) const {
  const std::string_view text = reader_.Text();
  return LineEnds(text.substr(0, std::min(position, text.size()))) + 1;
}

void ClassicTextRecordReader::FailOnLine(std::size_t position, const std::string& reason) const {
  RaiseUnreadableDataFile(path_, "line " + std::to_string(LineAt(position)) + " " + reason);
}

void ClassicTextRecordReader::CheckSeparator(std::size_t column, std::size_t value_start) {
  const std::size_t columns = escaped_.size();
  if (!reader_.SkippedAfterQuote().empty()) {
    FailOnLine(value_start, "has a quotation mark inside value " + std::to_string(column + 1) +
                                ", which ends the value early before '" +
                                std::string(reader_.SkippedAfterQuote()) +
                                "' (write a quotation mark inside a value as \\q)");
  }
  const bool last = column + 1 == columns;
  const TextDataReader::Separator separator = reader_.LastSeparator();
  if (!last && separator != TextDataReader::Separator::kComma) {
    FailOnLine(value_start, "holds " + std::to_string(column + 1) + " of the " +
                                std::to_string(columns) +
                                " values the definition's columns call for");
  }
  if (last && separator == TextDataReader::Separator::kComma) {
    std::size_t count = columns;
    while (reader_.LastSeparator() == TextDataReader::Separator::kComma) {
      ++count;
      if (reader_.AtEnd()) break;  // a comma that ends the file: one empty value after it
      reader_.ReadValueView();
    }
    FailOnLine(value_start, "holds " + std::to_string(count) + " values where the definition has " +
                                std::to_string(columns) + " columns");
  }
}

bool ClassicTextRecordReader::Next(std::vector<std::string_view>& values) {
  if (escaped_.empty() || reader_.AtEnd()) return false;
  record_start_ = reader_.NextValuePosition();
  values.resize(escaped_.size());
  for (std::size_t j = 0; j < escaped_.size(); ++j) {
    const std::size_t value_start = reader_.NextValuePosition();
    const std::string_view value = reader_.ReadValueView();
    CheckSeparator(j, value_start);
    if (escaped_[j] && value.find('\\') != std::string_view::npos) {
      unescaped_[j] = UnescapeValue(value);
      values[j] = unescaped_[j];
    } else {
      values[j] = value;
    }
  }
  return true;
}

std::size_t ClassicTextRecordReader::Line() const {
  // Counted only when asked (for a message), from where the last count stopped.
  const std::string_view text = reader_.Text();
  const std::size_t to = std::min(record_start_, text.size());
  if (to < counted_to_) {
    counted_to_ = 0;
    lines_before_ = 0;
  }
  // A CR just before the count's end may pair with the LF after it: step back over it.
  std::size_t from = counted_to_;
  if (from > 0 && text[from - 1] == '\r') {
    --from;
    --lines_before_;
  }
  lines_before_ += LineEnds(text.substr(from, to - from));
  counted_to_ = to;
  return lines_before_ + 1;
}

ClassicTextRecordWriter::ClassicTextRecordWriter(const std::string& path,
                                                 const DataColumns& columns,
                                                 const CodePage& code_page, FileWriteStep& write)
    : writer_(path, code_page, write), escaped_(EscapedColumns(columns)) {}

void ClassicTextRecordWriter::Write(std::span<const std::string> values) {
  if (values.empty()) return;  // a record of no columns has no line
  writer_.WriteQuotedLine(values, escaped_);
}

void ClassicTextRecordWriter::Commit() {
  writer_.Commit();
}

}  // namespace quillmate
