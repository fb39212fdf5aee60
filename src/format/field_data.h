// One field's data as stored in a database file: decoding it into a value or straight into
// the text an import writes, and making it from the text of a data file. The pieces that
// make data from values are shared with the database in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/platform/date_pattern.h"
#include "util/settings.h"
#include "util/variant.h"

namespace quillmate::pdb {

// Bytes a field's data must hold for its type code to be decoded (0: any number).
std::size_t MinimumDataSize(std::int32_t code);

// The day of a Date field's data. Error 9 when the bytes are too few; error 6 for a date
// outside the range of date values.
DateTime DecodeDateData(std::span<const std::uint8_t> bytes);
// The value of one field's data bytes by type code; empty for an unknown code. Error 9
// when the bytes are too few for the type; error 6 for a Date outside the range of date
// values; a picture's decoding errors. `depth`, when given, receives a picture's pixel size.
Variant DecodeFieldValue(std::int32_t code, std::span<const std::uint8_t> bytes,
                         const Settings& settings, std::int16_t* depth = nullptr);
// The text of the value DecodeFieldValue gives for a field of any type but DINK (empty
// `bytes` for a field stored without data), as qmField::TextValueInto makes it, into
// `text`. The bytes have passed the reader's checks.
void FieldTextInto(std::int32_t code, std::span<const std::uint8_t> bytes, const Settings& settings,
                   std::string& text);
// The same, for a run that writes many values: `dates` is made once from the settings.
void FieldTextInto(std::int32_t code, std::span<const std::uint8_t> bytes, const Settings& settings,
                   const GeneralDateWriter& dates, std::string& text);

// A field of a data file, of any type but DINK, that takes its value from `text` as
// qmField::SetTextValue sets it: whether FieldHoldsValue would keep it (`text_date` as
// there; a DIcon's text that is no number nor truth value is error 13, as there).
bool TextHoldsValue(std::int32_t code, std::string_view text, const RegionalSettings& regional,
                    std::optional<DateTime>& text_date);
// The data AppendFieldData would append for that field, kept by TextHoldsValue.
void AppendTextFieldData(std::int32_t code, std::string_view text,
                         const std::optional<DateTime>& text_date, const Settings& settings,
                         std::vector<std::uint8_t>& out);

// The pieces of a field's data, appended to `out`. Text: in the code page with its
// terminating zero (error 6 past 32767 bytes). A 16-bit number: a value's number, the words
// TRUE and FALSE as -1 and 0 (error 6 when it does not fit, 13 for other text). A 32-bit
// number (error 6 when it does not fit), an alarm's seconds since 1904.
void AppendTextData(std::vector<std::uint8_t>& out, std::string_view text,
                    const Settings& settings);
std::int16_t Int16OfValue(const Variant& value, const RegionalSettings& regional);
void AppendInt32Data(std::vector<std::uint8_t>& out, double value);
void AppendAlarmData(std::vector<std::uint8_t>& out, DateTime date);
// Hour x 60 + minute of the time of day.
std::int32_t MinuteOfDay(DateTime value);

}  // namespace quillmate::pdb
