/*
 * Converts between classic value texts and JSON, by each column's type code. For writing, a
 * record's texts become one ordered object, dumped as a single line. For reading, a key is looked
 * up to get its column, the scalar becomes classic text for that column, and a final check finds
 * fields that never came. These reading steps can be called singly, as parser events arrive, or
 * together through TakeObject() on a parsed object; every error leaves through Fail().
 */
#include "format/json_values.h"

#include <charconv>
#include <optional>

#include "format/field_types.h"
#include "util/truth_words.h"
#include "util/variant.h"

namespace quillmate {
namespace {

// An icon number is written as a JSON number when its text is a whole number written as
// JSON writes it back ("007" stays text, so it comes back as it went).
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be consumed, so "12a" stays text, as does a number too large for 64 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  // Also keeps "-0" as text, since it would come back as "0".
  if (std::to_string(number) != text) return {};
  return number;
}

nlohmann::ordered_json JsonValue(std::int32_t code, const std::string& text,
                                 const RegionalSettings& regional) {
  // Comes before the type is looked at, so an empty field of any type is null.
  if (text.empty()) return nullptr;
  switch (code) {
    case kBoolean:
      // Only the truth words become JSON Booleans; any other text stays as it is.
      if (IsTrueWord(text)) return true;
      if (IsFalseWord(text)) return false;
      return text;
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

std::string JsonRecordText(const std::vector<std::string>& shown_names,
                           const std::vector<std::int32_t>& codes,
                           std::span<const std::string> values, const RegionalSettings& regional) {
  // The ordered type keeps the columns' order; plain nlohmann::json would sort the names.
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  // shown_names and codes are indexed alongside, so they need at least as many entries as values.
  for (std::size_t j = 0; j < values.size(); ++j) {
    record[shown_names[j]] = JsonValue(codes[j], values[j], regional);
  }
  // An indent of -1 puts no line breaks between members, and those within strings are escaped, so
  // the result fits JSON Lines.
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonRecordColumns::JsonRecordColumns(const std::string& path, const DataColumns& columns,
                                     const RegionalSettings& regional)
    : path_(path), columns_(columns), codes_(columns.codes), regional_(regional) {
  // These names serve the error texts; keys are matched through columns_.Names().
  for (const std::string& name : columns.names) names_.push_back(ShownFieldName(name));
}

void JsonRecordColumns::Fail(const std::string& reason) const {
  RaiseUnreadableDataFile(path_, reason);
}

std::size_t JsonRecordColumns::ColumnOf(const std::string& key, std::size_t record) const {
  // The first matching column wins.
  for (std::size_t j = 0; j < names_.size(); ++j) {
    if (columns_.Names(j, key)) return j;
  }
  Fail("record " + std::to_string(record) + " has '" + key +
       "', which is no field of the definition");
}

std::string JsonRecordColumns::ValueText(std::size_t column, const nlohmann::json& value,
                                         std::size_t record) const {
  if (value.is_null()) return std::string();
  if (value.is_string()) {
    // Only strings are converted by the column's type; the other scalars below give the same text
    // in whatever column they stand.
    return ClassicValueText(codes_[column], value.get<std::string>(), regional_);
  }
  if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
  // Must precede is_number(), which is true of integers too. Through a double, 9007199254740993
  // would lose its last digit; dump() keeps it.
  if (value.is_number_integer()) return value.dump();
  if (value.is_number()) return FormatDouble(value.get<double>(), regional_);
  Fail("record " + std::to_string(record) + ", field '" + names_[column] +
       "' holds a list or an object, not a value");
}

// seen needs an entry for each column. The first field lacking, in column order, is the one named.
void JsonRecordColumns::CheckComplete(const std::vector<bool>& seen, std::size_t record) const {
  for (std::size_t j = 0; j < names_.size(); ++j) {
    if (!seen[j]) {
      Fail("record " + std::to_string(record) + " lacks the definition's field '" + names_[j] +
           "'");
    }
  }
}

void JsonRecordColumns::TakeObject(const nlohmann::json& object, std::size_t record,
                                   std::vector<std::string>& values) const {
  if (!object.is_object()) Fail("record " + std::to_string(record) + " is not a JSON object");
  // Sized before the loop because values arrive in the object's order and are stored by column
  // index.
  values.assign(names_.size(), std::string());
  std::vector<bool> seen(names_.size(), false);
  for (const auto& [key, value] : object.items()) {
    const std::size_t column = ColumnOf(key, record);
    values[column] = ValueText(column, value, record);
    seen[column] = true;
  }
  CheckComplete(seen, record);
}

}  // namespace quillmate
