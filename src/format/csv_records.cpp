/*
 * Turns CSV text into records in the definition's column order, and records back into CSV text.
 * The reader's constructor checks the encoding, reads the header and has MatchColumns settle which
 * cell belongs to which column; Next then reads a row through the same ReadRow, reorders its cells
 * and turns dates into the classic form. The reader works on the caller's bytes with a position
 * that only moves forward. The writer puts its header out on construction and passes header names
 * and values alike through AppendCell into one output, which Commit finishes.
 */
#include "format/csv_records.h"

#include <utility>

#include "format/field_types.h"

namespace quillmate {
namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// RFC 4180 quotes a value holding a comma, a quotation mark or a line break; one with
// blanks at either end is quoted too, so that no program trims them, and so is the empty
// value of a one-column file, which would otherwise be an empty line.
bool NeedsQuotes(std::string_view text, bool one_column) {
  if (text.empty()) return one_column;
  if (text.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return blank(text.front()) || blank(text.back());
}

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvRecordReader::CsvRecordReader(std::string_view bytes, const std::string& path,
                                 const DataColumns& columns, const RegionalSettings& regional)
    : path_(path), columns_(columns), codes_(columns.codes), regional_(regional) {
  text_ = Utf8DataFileText(bytes, path);
  for (const std::string& name : columns.names) names_.push_back(ShownFieldName(name));
  std::vector<std::string> header;
  // Reading the header moves the position past it, so Next begins at the first record.
  // MatchColumns compares against names_, which must be filled by now.
  if (!ReadRow(header)) Fail("it has no header row of field names");
  MatchColumns(header);
}

void CsvRecordReader::Fail(const std::string& reason) const {
  RaiseUnreadableDataFile(path_, reason);
}

bool CsvRecordReader::ReadRow(std::vector<std::string>& cells) {
  cells.clear();
  // Empty lines between records hold nothing (a one-column file quotes its empty values).
  while (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
    // CR LF counts as one line end, at its LF; a CR counts here only when no LF follows.
    if (text_[pos_] == '\n' || pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= text_.size()) return false;
  const std::size_t first_line = line_;
  std::string cell;
  for (;;) {
    cell.clear();
    if (pos_ < text_.size() && text_[pos_] == '"') {
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) {
          Fail("the quoted value begun on line " + std::to_string(first_line) + " never ends");
        }
        const char c = text_[pos_++];
        if (c == '"') {
          // Two quotation marks in a row stand for one and the value goes on: "a""b" is read as
          // a"b. A single one closes it.
          if (pos_ < text_.size() && text_[pos_] == '"') {
            cell += '"';
            ++pos_;
            continue;
          }
          break;
        }
        if (c == '\n') ++line_;
        cell += c;
      }
      if (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) {
        Fail("line " + std::to_string(line_) + " has text after a closing quotation mark");
      }
    } else {
      // An unquoted value runs to the next comma or line end, so a quotation mark further inside
      // it is kept as an ordinary character.
      const std::size_t end = text_.find_first_of(",\r\n", pos_);
      const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
      cell.assign(text_, pos_, stop - pos_);
      pos_ = stop;
    }
    cells.push_back(cell);
    // The last row needs no line end. After a comma that ends the text, the loop runs once more
    // and adds an empty cell: "a," gives two.
    if (pos_ >= text_.size()) return true;
    const char separator = text_[pos_++];
    if (separator == ',') continue;
    if (separator == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    return true;
  }
}

void CsvRecordReader::MatchColumns(const std::vector<std::string>& header) {
  order_.assign(names_.size(), 0);
  // Each header cell serves one field only, so two fields of the same name take two columns, in
  // the order they stand.
  std::vector<bool> taken(header.size(), false);
  for (std::size_t j = 0; j < names_.size(); ++j) {
    bool found = false;
    for (std::size_t k = 0; k < header.size() && !found; ++k) {
      if (!taken[k] && columns_.Names(j, header[k])) {
        order_[j] = k;
        taken[k] = found = true;
      }
    }
    if (!found) Fail("the header has no column '" + names_[j] + "' for the definition's field");
  }
  for (std::size_t k = 0; k < header.size(); ++k) {
    if (!taken[k]) Fail("the header's column '" + header[k] + "' is no field of the definition");
  }
}

bool CsvRecordReader::Next(std::vector<std::string_view>& values) {
  const std::size_t line = line_;
  if (!ReadRow(cells_)) return false;
  record_line_ = line;
  // MatchColumns let no header cell go unused, so the size of order_ is also the header's column
  // count.
  if (cells_.size() != order_.size()) {
    Fail("the record on line " + std::to_string(line) + " has " + std::to_string(cells_.size()) +
         " values, the header " + std::to_string(order_.size()) + " columns");
  }
  values_.resize(names_.size());
  values.resize(names_.size());
  for (std::size_t j = 0; j < names_.size(); ++j) {
    // With a header of B,A for the fields A,B, order_ is 1,0 and the row "x,y" gives y, x. The
    // views handed out point into values_, which the next call overwrites.
    values_[j] = ClassicValueText(codes_[j], cells_[order_[j]], regional_);
    values[j] = values_[j];
  }
  return true;
}

CsvRecordWriter::CsvRecordWriter(const std::string& path, const FormatOptions& options,
                                 const DataColumns& columns, const RegionalSettings& regional,
                                 FileWriteStep& write)
    : iso_dates_(options.iso_dates),
      codes_(columns.codes),
      one_column_(columns.names.size() == 1),
      regional_(regional),
      out_(path, write) {
  // The mark must come before the header, as it counts only at the very start of the file.
  if (options.byte_order_mark) out_.Text() += kByteOrderMark;
  for (std::size_t j = 0; j < columns.names.size(); ++j) {
    if (j > 0) out_.Text() += ',';
    AppendCell(ShownFieldName(columns.names[j]));
  }
  out_.Text() += "\r\n";
}

void CsvRecordWriter::AppendCell(std::string_view text) {
  std::string& out = out_.Text();
  if (!NeedsQuotes(text, one_column_)) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void CsvRecordWriter::Write(std::span<const std::string> values) {
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (j > 0) out_.Text() += ',';
    // codes_ is indexed by the value's position, so with ISO dates a record may not hold more
    // values than there are columns.
    AppendCell(iso_dates_ ? IsoValueText(codes_[j], values[j], regional_) : values[j]);
  }
  out_.Text() += "\r\n";
  out_.EndRecord();
}

void CsvRecordWriter::Commit() {
  out_.Commit();
}

}  // namespace quillmate
