/*
 * Turns lines of text into records and records into lines. Reading splits off one line, parses it
 * on its own and hands the object to columns_, which matches names and converts values, so one
 * parsed object at most is held at a time. Writing appends to out_, with Commit() after the last
 * record.
 */
#include "format/json_lines_records.h"

#include <stdexcept>

namespace quillmate {
namespace {

// Records are objects of plain values; anything nested deeper is refused while parsing.
constexpr int kMostJsonDepth = 4;

}  // namespace

JsonLinesRecordReader::JsonLinesRecordReader(std::string_view bytes, const std::string& path,
                                             const DataColumns& columns,
                                             const RegionalSettings& regional)
    : columns_(path, columns, regional), text_(Utf8DataFileText(bytes, path)) {}

bool JsonLinesRecordReader::Next(std::vector<std::string_view>& values) {
  for (;;) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    const std::string_view line(text_.data() + pos_, end - pos_);
    // Without a final line feed this goes one past the end (10 bytes: end is 10, pos_ 11), which
    // the >= test above takes as finished.
    pos_ = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      // Blank lines count for line numbers but not for record numbers.
      ++line_;
      continue;
    }
    ++record_;
    // Kept apart because line_ has moved on by the time Line() is asked.
    record_line_ = line_;
    nlohmann::json object;
    try {  // a record holds plain values: deeper nesting is refused while parsing
      object = nlohmann::json::parse(line,
                                     [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                       // Throwing ends the parse at once; returning false would
                                       // only drop the value and read on. A list directly in a
                                       // field passes here and is refused by ValueText().
                                       if (depth > kMostJsonDepth)
                                         throw std::out_of_range("values nested too deeply");
                                       return true;
                                     });
    } catch (const nlohmann::json::exception& e) {
      columns_.Fail("line " + std::to_string(line_) + " is not JSON: " + e.what());
    } catch (const std::out_of_range& e) {
      columns_.Fail("line " + std::to_string(line_) + ": " + e.what());
    }
    ++line_;
    columns_.TakeObject(object, record_, values_);
    // The views point into values_, so they hold only until the next call.
    values.assign(values_.begin(), values_.end());
    return true;
  }
}

JsonLinesRecordWriter::JsonLinesRecordWriter(const std::string& path, const DataColumns& columns,
                                             const RegionalSettings& regional, FileWriteStep& write)
    : codes_(columns.codes), regional_(regional), out_(path, write) {
  for (const std::string& name : columns.names) names_.push_back(ShownFieldName(name));
}

void JsonLinesRecordWriter::Write(std::span<const std::string> values) {
  out_.Text() += JsonRecordText(names_, codes_, values, regional_);
  out_.Text() += '\n';
  out_.EndRecord();
}

void JsonLinesRecordWriter::Commit() {
  out_.Commit();
}

}  // namespace quillmate
