/*
 * Holds the small conversions the data file forms share: a format's name and extension, a field
 * name without padding, and a value's text between the classic and ISO forms. The two value
 * functions mirror each other: both look at the type code first and hand back unchanged what they
 * cannot convert, so callers can pass every column through them.
 */
#include "format/data_format.h"

#include "util/platform/regional.h"

namespace quillmate {
namespace {

bool IsDateCode(std::int32_t code) {
  return code == kDate || code == kTime || code == kAlarm;
}

}  // namespace

// The match is exact, so "CSV" in capitals gives nullopt.
std::optional<DataFormat> DataFormatNamed(std::string_view name) {
  if (name == "text") return DataFormat::kClassic;
  if (name == "csv") return DataFormat::kCsv;
  if (name == "json") return DataFormat::kJson;
  if (name == "jsonl") return DataFormat::kJsonLines;
  return std::nullopt;
}

std::string DataFileExtension(DataFormat format) {
  switch (format) {
    case DataFormat::kCsv:
      return ".csv";
    case DataFormat::kJson:
      return ".json";
    case DataFormat::kJsonLines:
      return ".jsonl";
    case DataFormat::kClassic:
      // The classic form leaves the switch for the ".txt" below.
      break;
  }
  return ".txt";
}

std::string ShownFieldName(std::string_view name) {
  while (!name.empty() && name.back() == '\0') name.remove_suffix(1);
  return std::string(name);
}

std::string IsoValueText(std::int32_t code, const std::string& text,
                         const RegionalSettings& regional) {
  if (!IsDateCode(code) || text.empty()) return text;
  const std::optional<DateTime> value = ParseDateTime(text, regional);
  // An alarm may hold text that is no date; it stays as it is, as in the classic form.
  if (!value) return text;
  return FormatIsoGeneralDate(*value);
}

std::string ClassicValueText(std::int32_t code, const std::string& text,
                             const RegionalSettings& regional) {
  if (!IsDateCode(code)) return text;
  std::optional<std::string> classic = GeneralDateFromIso(text, regional);
  return classic ? *classic : text;
}

}  // namespace quillmate
