// A field of the database in memory (a typed value) as a database file stores it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bitmap/palm_palette.h"
#include "model/qm_field.h"
#include "util/settings.h"

namespace quillmate::pdb {

// The field holds a value that the writer stores; SaveDatabase drops the others. Empty
// text (or blanks) in a Boolean or DIcon field counts as no value, never as a type
// mismatch: an import writes such empty values for fields a record lacks.
bool FieldHoldsValue(const qmField& field, const Settings& settings);
// The same answer; for a Date, Time or Alarm field whose value is text that reads as a
// date, `text_date` also receives that date, so that the data need not read it again.
bool FieldHoldsValue(const qmField& field, const Settings& settings,
                     std::optional<DateTime>& text_date);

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

}  // namespace quillmate::pdb
