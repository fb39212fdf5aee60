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

// Line ends in `text`: CR LF, a lone CR and a lone LF count one each.
std::size_t LineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++ends;
    } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      ++ends;
    }
  }
  return ends;
}

}  // namespace

ClassicTextRecordReader::ClassicTextRecordReader(std::string_view bytes, const DataColumns& columns,
                                                 const CodePage& code_page)
    : reader_(bytes, code_page),
      escaped_(EscapedColumns(columns)),
      unescaped_(columns.codes.size()) {}

bool ClassicTextRecordReader::Next(std::vector<std::string_view>& values) {
  if (escaped_.empty() || reader_.AtEnd()) return false;
  record_start_ = reader_.NextValuePosition();
  values.resize(escaped_.size());
  for (std::size_t j = 0; j < escaped_.size(); ++j) {
    const std::string_view value = reader_.ReadValueView();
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
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (escaped_[j]) {
      writer_.WriteEscapedText(values[j]);
    } else {
      writer_.WriteText(values[j]);
    }
  }
  writer_.EndLine();
}

void ClassicTextRecordWriter::Commit() {
  writer_.Commit();
}

}  // namespace quillmate
