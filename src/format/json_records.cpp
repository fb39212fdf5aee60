/*
 * Reads a JSON array into a queue of finished records and writes one piece by piece. The reader's
 * constructor runs the whole parse: the parser's events drive a handler that tracks its depth,
 * fills one record at a time and queues it when its object closes. Errors anywhere in the document
 * therefore surface at construction, before Next() gives out the first record. The writer opens
 * the array when constructed, and Commit() closes it.
 */
#include "format/json_records.h"

#include <utility>

namespace quillmate {
namespace {

// The events of a JSON document: an array of objects, each a record of plain values. The
// records are kept as their values' text; anything else stops the reading at once.
class JsonRecordHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonRecordHandler(const JsonRecordColumns& columns, std::deque<std::vector<std::string>>& records)
      : columns_(columns), records_(records) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value(value); }
  bool number_float(number_float_t value, const string_t&) override { return Value(value); }
  bool string(string_t& value) override { return Value(value); }
  bool binary(binary_t&) override { return Refuse(); }
  bool start_object(std::size_t) override {
    if (depth_ != 1) return Refuse();
    ++depth_;
    // Counted at the opening brace, so errors inside the object name this record, the first being
    // 1.
    ++record_;
    // Both are set afresh for each record: end_object() moved the last values away, and old marks
    // in seen_ would hide a lacking field.
    values_.assign(columns_.Count(), std::string());
    seen_.assign(columns_.Count(), false);
    return true;
  }
  // Remembers the column for the value event that follows; an unknown name fails here, before its
  // value is read.
  bool key(string_t& name) override {
    column_ = columns_.ColumnOf(name, record_);
    return true;
  }
  bool end_object() override {
    --depth_;
    columns_.CheckComplete(seen_, record_);
    records_.push_back(std::move(values_));
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ != 0) return Refuse();
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    columns_.Fail(std::string("it is not JSON: ") + error.what());
  }

 private:
  template <typename T>
  bool Value(const T& value) {
    // Depth 2 is reached only inside a record, where key() has just set column_.
    if (depth_ != 2) return Refuse();
    values_[column_] = columns_.ValueText(column_, nlohmann::json(value), record_);
    // A null is marked too: the field is present, though its text is empty.
    seen_[column_] = true;
    return true;
  }
  // A value where none belongs: the document is no array of records of plain values.
  [[noreturn]] bool Refuse() {
    if (depth_ == 0) columns_.Fail("it is not a JSON array of records");
    // The refused element was never counted, hence the + 1: in [{...}, 7] record_ is 1 and the
    // error names record 2.
    if (depth_ == 1) {
      columns_.Fail("record " + std::to_string(record_ + 1) + " is not a JSON object");
    }
    columns_.Fail("record " + std::to_string(record_) + ", field '" + columns_.ShownName(column_) +
                  "' holds a list or an object, not a value");
  }

  const JsonRecordColumns& columns_;
  std::deque<std::vector<std::string>>& records_;
  // 0 outside the array, 1 between records, 2 inside a record; start_array() and start_object()
  // accept only 0 and 1 respectively.
  int depth_ = 0;
  std::size_t record_ = 0;
  std::size_t column_ = 0;
  std::vector<std::string> values_;
  std::vector<bool> seen_;
};

}  // namespace

JsonRecordReader::JsonRecordReader(std::string_view bytes, const std::string& path,
                                   const DataColumns& columns, const RegionalSettings& regional) {
  const JsonRecordColumns record_columns(path, columns, regional);
  JsonRecordHandler handler(record_columns, records_);
  // The result needs no check: each handler method either returns true or leaves through Fail().
  nlohmann::json::sax_parse(Utf8DataFileText(bytes, path), &handler);
}

bool JsonRecordReader::Next(std::vector<std::string_view>& values) {
  if (records_.empty()) return false;
  // Held in a member so that the views given out stay valid until the next call.
  current_ = std::move(records_.front());
  records_.pop_front();
  values.assign(current_.begin(), current_.end());
  return true;
}

JsonRecordWriter::JsonRecordWriter(const std::string& path, const DataColumns& columns,
                                   const RegionalSettings& regional, FileWriteStep& write)
    : codes_(columns.codes), regional_(regional), out_(path, write) {
  for (const std::string& name : columns.names) names_.push_back(ShownFieldName(name));
  out_.Text() += '[';
}

void JsonRecordWriter::Write(std::span<const std::string> values) {
  // The separator goes before a record, since no call knows whether another will follow. Two
  // records give "[", "\n{...}", ",\n{...}", "\n]\n".
  out_.Text() += first_record_ ? "\n" : ",\n";
  out_.Text() += JsonRecordText(names_, codes_, values, regional_);
  first_record_ = false;
  out_.EndRecord();
}

void JsonRecordWriter::Commit() {
  // With no record written the file is "[]" and a line feed, still a valid array.
  out_.Text() += first_record_ ? "]\n" : "\n]\n";
  out_.Commit();
}

}  // namespace quillmate
