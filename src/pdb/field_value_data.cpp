/*
 * Decides which fields in memory hold something to store and appends their data bytes, using the
 * regional settings and code page the caller passes in. SaveDatabase asks FieldHoldsValue first
 * and hands the date it read from text on to AppendFieldData, so the text is read once. Without
 * that date, AppendFieldData reads the text itself. Encoding can replace a Date or Alarm field's
 * text by its date, so the field is not const.
 */
#include "pdb/field_value_data.h"

#include <cmath>
#include <string>

#include "bitmap/palm_bitmap.h"
#include "format/field_data.h"
#include "format/pdb_layout.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {
namespace {

bool IsBlankText(const Variant& value, const RegionalSettings& regional) {
  if (!value.IsText()) return false;
  const std::string text = value.ToText(regional);
  return text.find_first_not_of(" \t") == std::string::npos;
}

// Date and Alarm fields keep the date their text reads as, so a saved database holds dates.
DateTime DateOf(qmField& field, const std::optional<DateTime>& text_date,
                const RegionalSettings& regional) {
  // A date already found is used as it stands. Text that does not read as a date stays in the
  // field and goes to ToDate unchanged.
  if (field.Value.IsText()) {
    DateTime date = 0;
    if (text_date) {
      field.Value = Variant::Date(*text_date);
    } else if (field.Value.TryDate(date, regional)) {
      field.Value = Variant::Date(date);
    }
  }
  return field.Value.ToDate(regional);
}

}  // namespace

bool FieldHoldsValue(const qmField& field, const Settings& settings) {
  std::optional<DateTime> text_date;
  return FieldHoldsValue(field, settings, text_date);
}

bool FieldHoldsValue(const qmField& field, const Settings& settings,
                     std::optional<DateTime>& text_date) {
  const RegionalSettings& regional = settings.regional;
  const Variant& value = field.Value;
  switch (field.Code) {
    case kAlphaNumeric:
      // Text is compared in place: most values are text, and most of them are kept.
      if (value.IsText()) return !(value == Variant(std::string_view()));
      // Other values are judged by their text form, so one that converts to empty text is not
      // kept.
      return !value.ToText(regional).empty();
    case kBoolean:
    case kDIcon:
      if (value.IsEmpty() || IsBlankText(value, regional)) return false;
      // False counts as no value, so SaveDatabase drops such a field instead of writing a zero.
      return value.ToBool(regional);
    case kDate:
    case kTime:
    case kAlarm: {
      // A value that is not text must already be a date-time; a plain number is not kept.
      if (!value.IsText()) return value.IsDateValue();
      DateTime date = 0;
      if (!value.TryDate(date, regional)) return false;
      // Set only after a successful reading; in every other case the caller's variable keeps what
      // it had.
      text_date = date;
      return true;
    }
    case kDINK:
      return value.HoldsPicture();
    default:
      return false;
  }
}

std::vector<std::uint8_t> EncodeFieldData(qmField& field, const Settings& settings) {
  std::vector<std::uint8_t> bytes;
  NearestPaletteColours nearest;
  AppendFieldData(field, bytes, settings, nearest);
  return bytes;
}

void AppendFieldData(qmField& field, std::vector<std::uint8_t>& out, const Settings& settings,
                     NearestPaletteColours& nearest, const std::optional<DateTime>& text_date) {
  const RegionalSettings& regional = settings.regional;
  switch (field.Code) {
    case kAlphaNumeric: {
      if (field.Value.IsText()) {
        AppendTextData(out, field.Value.TextView(), settings);
      } else {
        AppendTextData(out, field.Value.ToText(regional), settings);
      }
      return;
    }
    case kBoolean:
    case kDIcon:
      // The cast keeps the bit pattern, so -1 is passed on as 0xFFFF.
      AppendBigEndian(out, static_cast<std::uint16_t>(Int16OfValue(field.Value, regional)),
                      kInt16DataSize);
      return;
    case kDate:
      AppendInt32Data(out, std::trunc(DateOf(field, text_date, regional)) - kDay1904);
      return;
    case kTime: {
      // Unlike Date and Alarm, a Time field keeps its text; the date found earlier only supplies
      // the time.
      const DateTime time =
          field.Value.IsText() && text_date ? *text_date : field.Value.ToDate(regional);
      AppendInt32Data(out, MinuteOfDay(time));
      return;
    }
    case kDINK: {
      // A picture value can still hold a null picture, so both are tested before the dereference
      // below.
      if (!field.Value.IsPictureValue() || !field.Value.ToPicture()) {
        Raise(err::kTypeMismatch,
              field.Value.IsPictureValue()
                  ? "Type mismatch: there is no picture to encode as a Palm bitmap"
                  : "Type mismatch: only a picture can be encoded as a Palm bitmap");
      }
      const Picture& picture = *field.Value.ToPicture();
      // The length is worked out before anything is appended, so a picture that is too large adds
      // no bytes.
      if (PalmBitmapLength(picture, field.Depth) > kMaxPalmCount) Raise(err::kOverflow);
      AppendPalmBitmap(out, picture, field.Depth, nearest);
      return;
    }
    case kAlarm:
      AppendAlarmData(out, DateOf(field, text_date, regional));
      return;
    // FieldHoldsValue answers false for these codes, so SaveDatabase has removed such fields
    // before encoding; other callers get the error.
    default:
      Raise(err::kInvalidCall);
  }
}

}  // namespace quillmate::pdb
