#include "format/formatted_data_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "util/platform/files.h"

namespace quillmate {
namespace {

constexpr std::size_t kPieceBytes = 256 * 1024;
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// RFC 4180 quotes a value holding a comma, a quotation mark or a line break; one with
// blanks at either end is quoted too, so that no program trims them, and so is the empty
// value of a one-column file, which would otherwise be an empty line.
bool NeedsQuotes(std::string_view text, bool only_column) {
  if (text.empty()) return only_column;
  if (text.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return blank(text.front()) || blank(text.back());
}

// An icon number is written as a JSON number when its text is a whole number.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return number;
}

nlohmann::ordered_json JsonValue(std::int32_t code, const std::string& text,
                                 const RegionalSettings& regional) {
  if (text.empty()) return nullptr;
  switch (code) {
    case kBoolean:
      return text == "TRUE";
    case kDIcon:
      if (const auto number = WholeNumber(text)) return *number;
      return text;
    case kDate:
    case kTime:
    case kAlarm:
      return IsoValueText(code, text, regional);
    default:
      return text;
  }
}

}  // namespace

FormattedDataWriter::FormattedDataWriter(const std::string& path, const FormatOptions& options,
                                         std::vector<std::string> names,
                                         std::vector<std::int32_t> codes,
                                         const RegionalSettings& regional, FileWriteStep& write)
    : options_(options),
      names_(std::move(names)),
      codes_(std::move(codes)),
      regional_(regional),
      file_(std::make_unique<AtomicFileWriter>(path, write)) {
  for (std::string& name : names_) name = ShownFieldName(name);
  if (options_.format == DataFormat::kCsv) {
    if (options_.byte_order_mark) text_ += kByteOrderMark;
    for (std::size_t j = 0; j < names_.size(); ++j) {
      if (j > 0) text_ += ',';
      AppendCsvCell(names_[j]);
    }
    text_ += "\r\n";
  } else if (options_.format == DataFormat::kJson) {
    text_ += '[';
  }
}

FormattedDataWriter::~FormattedDataWriter() = default;

void FormattedDataWriter::AppendCsvCell(std::string_view text) {
  if (!NeedsQuotes(text, names_.size() == 1)) {
    text_ += text;
    return;
  }
  text_ += '"';
  for (const char c : text) {
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
}

void FormattedDataWriter::WriteRecord(const std::vector<std::string>& values) {
  if (options_.format == DataFormat::kCsv) {
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j > 0) text_ += ',';
      AppendCsvCell(options_.iso_dates ? IsoValueText(codes_[j], values[j], regional_) : values[j]);
    }
    text_ += "\r\n";
  } else {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (std::size_t j = 0; j < values.size(); ++j) {
      record[names_[j]] = JsonValue(codes_[j], values[j], regional_);
    }
    // Text from the database is valid UTF-8; should a byte not be, it is replaced rather
    // than the whole import failing.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (options_.format == DataFormat::kJson) text_ += first_record_ ? "\n" : ",\n";
    text_ += line;
    if (options_.format == DataFormat::kJsonLines) text_ += '\n';
  }
  first_record_ = false;
  if (text_.size() >= kPieceBytes) WriteGathered();
}

void FormattedDataWriter::WriteGathered() {
  file_->Write(text_);
  text_.clear();
}

void FormattedDataWriter::Commit() {
  if (options_.format == DataFormat::kJson) text_ += first_record_ ? "]\n" : "\n]\n";
  WriteGathered();
  file_->Commit();
}

}  // namespace quillmate
