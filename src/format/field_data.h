// One field's data as stored in a database file: decoding it into a value or straight into
// the text an import writes, and making it from a value or from the text of a data file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap/palm_palette.h"
#include "model/qm_field.h"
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

// The field holds a value that the writer stores; SaveDatabase drops the others. Empty
// text (or blanks) in a Boolean or DIcon field counts as no value, never as a type
// mismatch: an import writes such empty values for fields a record lacks.
bool FieldHoldsValue(const qmField& field, const Settings& settings);
// The same answer; for a Date, Time or Alarm field whose value is text that reads as a
// date, `text_date` also receives that date, so that the data need not read it again.
bool FieldHoldsValue(const qmField& field, const Settings& settings,
                     std::optional<DateTime>& text_date);

// A known type code (0..6) that the writer can store.
bool IsStorableCode(std::int32_t code);

// The field's data bytes as written, padding excluded. A Date or Alarm value given as text
// that reads as a date is first replaced by that date. Error 6 when the data would exceed
// 32767 bytes or a number does not fit its bytes; error 5 for a type code outside 0..6.
std::vector<std::uint8_t> EncodeFieldData(qmField& field, const Settings& settings);
// The same bytes, appended to `out`: the writer gathers every field's data in one buffer.
// `text_date`, when given, is what FieldHoldsValue found the field's text to read as.
// `nearest` matches a picture's colours to the palette; the caller keeps it from field to
// field.
void AppendFieldData(qmField& field, std::vector<std::uint8_t>& out, const Settings& settings,
                     NearestPaletteColours& nearest,
                     const std::optional<DateTime>& text_date = std::nullopt);

// A field of a data file, of any type but DINK, that takes its value from `text` as
// qmField::SetTextValue sets it: whether FieldHoldsValue would keep it (`text_date` as
// there; a DIcon's text that is no number nor truth value is error 13, as there).
bool TextHoldsValue(std::int32_t code, std::string_view text, const RegionalSettings& regional,
                    std::optional<DateTime>& text_date);
// The data AppendFieldData would append for that field, kept by TextHoldsValue.
void AppendTextFieldData(std::int32_t code, std::string_view text,
                         const std::optional<DateTime>& text_date, const Settings& settings,
                         std::vector<std::uint8_t>& out);

}  // namespace quillmate::pdb
