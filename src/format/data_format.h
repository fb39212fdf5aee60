// The forms a data file can take besides the classic one: spreadsheet CSV (RFC 4180), one
// JSON document, or JSON Lines, always in UTF-8; and the options that go with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/field_types.h"
#include "util/platform/regional.h"

namespace quillmate {

enum class DataFormat {
  kClassic,    // every value quoted, \q \n \r escapes, the ANSI code page
  kCsv,        // RFC 4180, a header row of field names, UTF-8 (with a byte-order mark)
  kJson,       // one array of objects, typed values
  kJsonLines,  // one object per line
};

enum class PictureFormat { kBmp, kPng };

struct FormatOptions {
  DataFormat format = DataFormat::kClassic;
  bool byte_order_mark = true;  // CSV only: spreadsheets on Windows need it to see UTF-8
  bool iso_dates = false;       // CSV only: dates and times in ISO 8601 (JSON always is)
  PictureFormat pictures = PictureFormat::kBmp;
};

// "csv", "json", "jsonl" or "text" (the classic form); nullopt for anything else.
std::optional<DataFormat> DataFormatNamed(std::string_view name);
// The data file extension a database imported without a definition gets: ".txt", ".csv",
// ".json" or ".jsonl".
std::string DataFileExtension(DataFormat format);

// A field name as the CSV header and the JSON names show it: without the zero bytes that
// pad a name shorter than four bytes in the definition and the database.
std::string ShownFieldName(std::string_view name);

// A field's value in ISO 8601 when `code` is a date, time or alarm and `text` (the value's
// classic text, in the regional forms) reads as one; otherwise `text` as it is.
std::string IsoValueText(std::int32_t code, const std::string& text,
                         const RegionalSettings& regional);
// The reverse: an ISO 8601 value of a date, time or alarm field back in the classic text
// the import would have written; any other text as it is.
std::string ClassicValueText(std::int32_t code, const std::string& text,
                             const RegionalSettings& regional);

}  // namespace quillmate
