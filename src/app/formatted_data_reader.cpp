#include "app/formatted_data_reader.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "util/error.h"
#include "util/platform/files.h"
#include "util/platform/utf8.h"
#include "util/variant.h"

namespace quillmate {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Records are objects of plain values; anything nested deeper is refused while parsing.
constexpr int kMostJsonDepth = 4;

bool IsValidUtf8(std::string_view text) {
  std::string again;
  for (const char32_t cp : DecodeUtf8(text)) AppendUtf8(again, cp);
  return again == text;
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

FormattedDataReader::FormattedDataReader(const std::string& path, DataFormat format,
                                         std::vector<std::string> names,
                                         std::vector<std::int32_t> codes, std::uint64_t max_bytes)
    : path_(path),
      format_(format),
      names_(std::move(names)),
      codes_(std::move(codes)),
      text_(ReadWholeFile(path, max_bytes)) {
  for (std::string& name : names_) name = ShownFieldName(name);
  if (std::string_view(text_).starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
  if (!IsValidUtf8(text_)) Fail("it is not UTF-8 text");
  if (format_ == DataFormat::kCsv) {
    std::vector<std::string> header;
    if (!ReadCsvRow(header)) Fail("it has no header row of field names");
    MatchColumns(header);
  } else if (format_ == DataFormat::kJson) {
    const auto limit_depth = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMostJsonDepth) throw std::out_of_range("values nested too deeply");
      return true;
    };
    try {
      document_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(
          text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.end(), limit_depth));
    } catch (const nlohmann::json::exception& e) {
      Fail(std::string("it is not JSON: ") + e.what());
    } catch (const std::out_of_range& e) {
      Fail(e.what());
    }
    if (!document_->is_array()) Fail("it is not a JSON array of records");
    text_.clear();
    text_.shrink_to_fit();
  }
}

FormattedDataReader::~FormattedDataReader() = default;

void FormattedDataReader::Fail(const std::string& reason) const {
  Raise(err::kInvalidCall, "The data file '" + path_ + "' cannot be read: " + reason);
}

bool FormattedDataReader::ReadCsvRow(std::vector<std::string>& cells) {
  cells.clear();
  // Empty lines between records hold nothing (a one-column file quotes its empty values).
  while (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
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
      const std::size_t end = text_.find_first_of(",\r\n", pos_);
      const std::size_t stop = end == std::string::npos ? text_.size() : end;
      cell.assign(text_, pos_, stop - pos_);
      pos_ = stop;
    }
    cells.push_back(cell);
    if (pos_ >= text_.size()) return true;
    const char separator = text_[pos_++];
    if (separator == ',') continue;
    if (separator == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    return true;
  }
}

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
  for (std::size_t k = 0; k < file_columns.size(); ++k) {
    if (!taken[k]) {
      Fail("the header's column '" + file_columns[k] + "' is no field of the definition");
    }
  }
}

void FormattedDataReader::TakeObject(const nlohmann::json& object,
                                     std::vector<std::string>& values) {
  const std::string where = "record " + std::to_string(record_);
  if (!object.is_object()) Fail(where + " is not a JSON object");
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const std::string& name : names_) known = known || name == key;
    if (!known) Fail(where + " has '" + key + "', which is no field of the definition");
  }
  values.assign(names_.size(), std::string());
  for (std::size_t j = 0; j < names_.size(); ++j) {
    const auto found = object.find(names_[j]);
    if (found == object.end()) Fail(where + " lacks the definition's field '" + names_[j] + "'");
    const nlohmann::json& value = *found;
    if (value.is_null()) continue;
    if (value.is_string()) {
      values[j] = ClassicValueText(codes_[j], value.get<std::string>());
    } else if (value.is_boolean()) {
      values[j] = value.get<bool>() ? "TRUE" : "FALSE";
    } else if (value.is_number_integer()) {
      values[j] = value.dump();
    } else if (value.is_number()) {
      values[j] = FormatDouble(value.get<double>());
    } else {
      Fail(where + ", field '" + names_[j] + "' holds a list or an object, not a value");
    }
  }
}

bool FormattedDataReader::Next(std::vector<std::string>& values) {
  if (format_ == DataFormat::kJson) {
    if (record_ >= document_->size()) return false;
    ++record_;
    TakeObject((*document_)[record_ - 1], values);
    return true;
  }
  if (format_ == DataFormat::kJsonLines) {
    for (;;) {
      if (pos_ >= text_.size()) return false;
      std::size_t end = text_.find('\n', pos_);
      if (end == std::string::npos) end = text_.size();
      const std::string_view line(text_.data() + pos_, end - pos_);
      pos_ = end + 1;
      if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
        ++line_;
        continue;
      }
      ++record_;
      nlohmann::json object;
      try {
        object = nlohmann::json::parse(
            line, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
              if (depth > kMostJsonDepth) throw std::out_of_range("values nested too deeply");
              return true;
            });
      } catch (const nlohmann::json::exception& e) {
        Fail("line " + std::to_string(line_) + " is not JSON: " + e.what());
      } catch (const std::out_of_range& e) {
        Fail("line " + std::to_string(line_) + ": " + e.what());
      }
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
    values[j] = ClassicValueText(codes_[j], cells_[order_[j]]);
  }
  return true;
}

}  // namespace quillmate
