/*
 * Reads a data file of records whole into memory, checks that it is UTF-8, and hands each record
 * out through Next as value texts in the order of the definition's fields. A CSV header is matched
 * to the fields once, while constructing, and later rows are reordered by that map. A JSON array
 * is also parsed while constructing, through a handler that queues finished records, whereas JSON
 * Lines and CSV rows are parsed as Next advances pos_ through text_. Whatever the format, a record
 * has to supply exactly the definition's fields, and a refusal leaves through Fail as an
 * exception.
 */
#include "format/formatted_data_reader.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "util/error.h"
#include "util/platform/files.h"
#include "util/variant.h"

namespace quillmate {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Records are objects of plain values; anything nested deeper is refused while parsing.
constexpr int kMostJsonDepth = 4;

// Well-formed UTF-8 (RFC 3629): no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    // Only the second byte's range ever narrows. E0 80 80 would be an overlong zero, ED A0 80 the
    // surrogate U+D800, and F4 90 80 80 would be U+110000, so each of these lead bytes moves one
    // bound.
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      // Here the byte is a continuation byte with no lead, C0 or C1 (which could only begin
      // overlong forms), or F5 and above, past the last code point.
      return false;
    }
    // i + extra is the index of the sequence's last byte. For E2 82 at the end of the text, 0 + 2
    // >= 2 refuses it before the loop could read past the end.
    if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

// text_ is a view into the bytes file_ owns, so file_ must be initialized first and must outlive
// any use of text_.
FormattedDataReader::FormattedDataReader(const std::string& path, DataFormat format,
                                         std::vector<std::string> names,
                                         std::vector<std::int32_t> codes,
                                         const RegionalSettings& regional, std::uint64_t max_bytes)
    : path_(path),
      format_(format),
      names_(std::move(names)),
      codes_(std::move(codes)),
      regional_(regional),
      file_(ReadFileBytes(path, max_bytes)),
      text_(file_.Text()) {
  // Columns and keys are compared with names_ exactly, so the names take their shown form before
  // any header or record is read.
  for (std::string& name : names_) name = ShownFieldName(name);
  // Left in place, the mark would become part of the first CSV column's name, which would then
  // match no field.
  if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
  if (!IsValidUtf8(text_)) Fail("it is not UTF-8 text");
  if (format_ == DataFormat::kCsv) {
    std::vector<std::string> header;
    if (!ReadCsvRow(header)) Fail("it has no header row of field names");
    MatchColumns(header);
  } else if (format_ == DataFormat::kJson) {
    CollectJsonRecords();
    // The queued records own their text, so the file's memory can go now. The view is cleared
    // first so that it never refers to released bytes.
    text_ = {};
    file_ = FileBytes();
  }
}

FormattedDataReader::~FormattedDataReader() = default;

// Raise must not return: ColumnOf, ValueText and the JSON handler end in a call to this without
// returning a value.
void FormattedDataReader::Fail(const std::string& reason) const {
  Raise(err::kInvalidCall, "The data file '" + path_ + "' cannot be read: " + reason);
}

// Reads one row from pos_ and leaves pos_ after its line end; false means no row was left. Quoted
// cells may hold commas and line ends, and a doubled quotation mark stands for one: a,"b""c",
// gives the three cells a, b"c and an empty one.
bool FormattedDataReader::ReadCsvRow(std::vector<std::string>& cells) {
  cells.clear();
  // Empty lines between records hold nothing (a one-column file quotes its empty values).
  while (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
    // A CR followed by LF is not counted here, because the LF counts on the next pass; each CRLF
    // thus adds one line, as does a lone CR or LF.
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
      // An unquoted cell runs to the next comma or line end exactly as written: spaces stay, and a
      // quotation mark after its first character is ordinary text.
      const std::size_t end = text_.find_first_of(",\r\n", pos_);
      const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
      cell.assign(text_, pos_, stop - pos_);
      pos_ = stop;
    }
    cells.push_back(cell);
    // The last row may lack a line end. After a final comma the loop runs once more and adds an
    // empty cell before stopping here.
    if (pos_ >= text_.size()) return true;
    const char separator = text_[pos_++];
    if (separator == ',') continue;
    if (separator == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    return true;
  }
}

// Sets order_[j] to the file column that holds field j: fields A, B under the header B,A give {1,
// 0}. A taken column is not offered again, so fields of equal name claim equal columns from left
// to right.
void FormattedDataReader::MatchColumns(const std::vector<std::string>& file_columns) {
  order_.assign(names_.size(), 0);
  std::vector<bool> taken(file_columns.size(), false);
  for (std::size_t j = 0; j < names_.size(); ++j) {
    bool found = false;
    for (std::size_t k = 0; k < file_columns.size() && !found; ++k) {
      if (!taken[k] && file_columns[k] == names_[j]) {
        order_[j] = k;
        taken[k] = found = true;
      }
    }
    if (!found) Fail("the header has no column '" + names_[j] + "' for the definition's field");
  }
  // With both directions checked, the header has exactly as many columns as there are fields, so
  // order_.size() also serves Next as the expected row width.
  for (std::size_t k = 0; k < file_columns.size(); ++k) {
    if (!taken[k]) {
      Fail("the header's column '" + file_columns[k] + "' is no field of the definition");
    }
  }
}

std::size_t FormattedDataReader::ColumnOf(const std::string& key, std::size_t record) const {
  for (std::size_t j = 0; j < names_.size(); ++j) {
    if (names_[j] == key) return j;
  }
  Fail("record " + std::to_string(record) + " has '" + key +
       "', which is no field of the definition");
}

std::string FormattedDataReader::ValueText(std::size_t column, const nlohmann::json& value,
                                           std::size_t record) const {
  // A null counts as a present but empty value; leaving the key out is an error in CheckComplete.
  if (value.is_null()) return std::string();
  if (value.is_string())
    return ClassicValueText(codes_[column], value.get<std::string>(), regional_);
  if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
  // Tested before is_number, which is true of integers as well. Writing the digits directly keeps
  // large integers exact: 9007199254740993 would be rounded as a double.
  if (value.is_number_integer()) return value.dump();
  if (value.is_number()) return FormatDouble(value.get<double>(), regional_);
  Fail("record " + std::to_string(record) + ", field '" + names_[column] +
       "' holds a list or an object, not a value");
}

void FormattedDataReader::CheckComplete(const std::vector<bool>& seen, std::size_t record) const {
  for (std::size_t j = 0; j < names_.size(); ++j) {
    if (!seen[j]) {
      Fail("record " + std::to_string(record) + " lacks the definition's field '" + names_[j] +
           "'");
    }
  }
}

// Turns one parsed JSON line into values in field order, whatever the order of its keys. A key of
// no field fails in ColumnOf, a field without a key in CheckComplete.
void FormattedDataReader::TakeObject(const nlohmann::json& object,
                                     std::vector<std::string>& values) {
  if (!object.is_object()) Fail("record " + std::to_string(record_) + " is not a JSON object");
  values.assign(names_.size(), std::string());
  std::vector<bool> seen(names_.size(), false);
  for (const auto& [key, value] : object.items()) {
    const std::size_t column = ColumnOf(key, record_);
    values[column] = ValueText(column, value, record_);
    seen[column] = true;
  }
  CheckComplete(seen, record_);
}

// The events of a JSON document: an array of objects, each a record of plain values. The
// records are kept as their values' text; anything else stops the reading at once.
class JsonRecordHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit JsonRecordHandler(FormattedDataReader& reader) : reader_(reader) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value(value); }
  bool number_float(number_float_t value, const string_t&) override { return Value(value); }
  bool string(string_t& value) override { return Value(value); }
  bool binary(binary_t&) override { return Refuse(); }
  bool start_object(std::size_t) override {
    // Records may begin only directly inside the outer array; depth 0 would be a bare object and
    // depth 2 an object as a field's value.
    if (depth_ != 1) return Refuse();
    ++depth_;
    ++record_;
    // end_object moves values_ away, so both vectors are rebuilt at full width for each record.
    values_.assign(reader_.names_.size(), std::string());
    seen_.assign(reader_.names_.size(), false);
    return true;
  }
  bool key(string_t& name) override {
    column_ = reader_.ColumnOf(name, record_);
    return true;
  }
  bool end_object() override {
    --depth_;
    reader_.CheckComplete(seen_, record_);
    reader_.json_records_.push_back(std::move(values_));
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
    reader_.Fail(std::string("it is not JSON: ") + error.what());
  }

 private:
  template <typename T>
  bool Value(const T& value) {
    if (depth_ != 2) return Refuse();
    // Wrapping the value again lets both JSON formats share ValueText's conversions.
    values_[column_] = reader_.ValueText(column_, nlohmann::json(value), record_);
    seen_[column_] = true;
    return true;
  }
  // A value where none belongs: the document is no array of records of plain values.
  [[noreturn]] bool Refuse() {
    if (depth_ == 0) reader_.Fail("it is not a JSON array of records");
    // start_object has not counted this element yet, hence the + 1: in [{...}, 5] the 5 arrives
    // with record_ at 1 and is reported as record 2.
    if (depth_ == 1)
      reader_.Fail("record " + std::to_string(record_ + 1) + " is not a JSON object");
    reader_.Fail("record " + std::to_string(record_) + ", field '" + reader_.names_[column_] +
                 "' holds a list or an object, not a value");
  }

  FormattedDataReader& reader_;
  // 0 outside the array, 1 between records, 2 inside a record.
  int depth_ = 0;
  std::size_t record_ = 0;
  // Set by key(), which the parser calls before each value of an object, so Value and Refuse know
  // the field at depth 2.
  std::size_t column_ = 0;
  std::vector<std::string> values_;
  std::vector<bool> seen_;
};

void FormattedDataReader::CollectJsonRecords() {
  JsonRecordHandler handler(*this);
  const std::string_view document(text_.data() + pos_, text_.size() - pos_);
  // The result needs no check: the handler's events return true or throw through Fail, parse
  // errors included.
  nlohmann::json::sax_parse(document, &handler);
}

// Replaces values with the next record's texts in field order, or returns false when none is left.
bool FormattedDataReader::Next(std::vector<std::string>& values) {
  if (format_ == DataFormat::kJson) {
    if (json_records_.empty()) return false;
    values = std::move(json_records_.front());
    json_records_.pop_front();
    return true;
  }
  if (format_ == DataFormat::kJsonLines) {
    for (;;) {
      if (pos_ >= text_.size()) return false;
      std::size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      const std::string_view line(text_.data() + pos_, end - pos_);
      // After a last line without a line feed this is one past the end, which the >= test above
      // allows for.
      pos_ = end + 1;
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
        ++line_;
        continue;
      }
      ++record_;
      nlohmann::json object;
      try {  // a record holds plain values: deeper nesting is refused while parsing
        object = nlohmann::json::parse(
            line, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
              // A record's own values arrive at depth 1. A shallow list such as {"A":[1]} passes
              // this limit, so that ValueText can refuse it with the field's name.
              if (depth > kMostJsonDepth) throw std::out_of_range("values nested too deeply");
              return true;
            });
      } catch (const nlohmann::json::exception& e) {
        Fail("line " + std::to_string(line_) + " is not JSON: " + e.what());
      } catch (const std::out_of_range& e) {
        Fail("line " + std::to_string(line_) + ": " + e.what());
      }
      // Advanced only after parsing, so that the messages above name the line just read.
      ++line_;
      TakeObject(object, values);
      return true;
    }
  }
  const std::size_t line = line_;
  if (!ReadCsvRow(cells_)) return false;
  ++record_;
  if (cells_.size() != order_.size()) {
    Fail("the record on line " + std::to_string(line) + " has " + std::to_string(cells_.size()) +
         " values, the header " + std::to_string(order_.size()) + " columns");
  }
  values.resize(names_.size());
  for (std::size_t j = 0; j < names_.size(); ++j) {
    // order_ picks the cell from the file's column order, while the type code and the result
    // follow the definition's order.
    values[j] = ClassicValueText(codes_[j], cells_[order_[j]], regional_);
  }
  return true;
}

}  // namespace quillmate
