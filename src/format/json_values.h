// What the JSON forms of a data file (one document, or one object per line) share: a
// record is an object of the definition's field names with plain values (text as strings,
// Booleans true/false, dates and times in ISO 8601, icon numbers as numbers, pictures as
// their file's path, an empty field null).
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "format/data_records.h"

namespace quillmate {

// A record's values as a JSON object on one line, in the columns' order. Text that is not
// UTF-8 (which a database's text never is) is replaced rather than fail the import.
std::string JsonRecordText(const std::vector<std::string>& shown_names,
                           const std::vector<std::int32_t>& codes,
                           std::span<const std::string> values, const RegionalSettings& regional);

// Reads records of a JSON data file into the definition's columns, naming the file and the
// record in every error.
class JsonRecordColumns {
 public:
  JsonRecordColumns(const std::string& path, const DataColumns& columns,
                    const RegionalSettings& regional);

  std::size_t Count() const { return names_.size(); }
  const std::string& ShownName(std::size_t column) const { return names_[column]; }
  // The definition's column of `key` (error naming the record when it has none).
  std::size_t ColumnOf(const std::string& key, std::size_t record) const;
  // The classic text of a JSON scalar for `column` (null is empty).
  std::string ValueText(std::size_t column, const nlohmann::json& value, std::size_t record) const;
  // Checks that a record holds every field of the definition.
  void CheckComplete(const std::vector<bool>& seen, std::size_t record) const;
  // The values of one parsed record object, in the columns' order.
  void TakeObject(const nlohmann::json& object, std::size_t record,
                  std::vector<std::string>& values) const;
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  std::string path_;
  DataColumns columns_;
  std::vector<std::string> names_;
  std::vector<std::int32_t> codes_;
  RegionalSettings regional_;
};

}  // namespace quillmate
