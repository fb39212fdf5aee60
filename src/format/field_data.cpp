#include "format/field_data.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/bitmap_worker.h"
#include "format/pdb_layout.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/platform/calendar.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {

namespace {

bool IsBlankText(const Variant& value, const RegionalSettings& regional) {
  if (!value.IsText()) return false;
  const std::string text = value.ToText(regional);
  return text.find_first_not_of(" \t") == std::string::npos;
}

// Appends `value` big-endian in `width` bytes.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The 16-bit number of a Boolean or DIcon value. Text "True" or "False" (the only text
// besides numbers that the keep rule accepts) gives -1 or 0, as the truth value would.
std::int16_t Int16Of(const Variant& value, const RegionalSettings& regional) {
  if (value.IsText()) {
    const std::string text = value.ToText(regional);
    // ASCII text needs no full upper-casing (and a number, the usual text, none at all);
    // other text may hold letters that upper-case to ASCII ones.
    const std::string upper = IsAscii(text) ? text : UpperCase(text);
    const auto first = upper.find_first_not_of(' ');
    const auto last = upper.find_last_not_of(' ');
    const std::string_view trimmed = first == std::string::npos
                                         ? std::string_view()
                                         : std::string_view(upper).substr(first, last - first + 1);
    if (AsciiEqualsUpper(trimmed, "TRUE")) return -1;
    if (AsciiEqualsUpper(trimmed, "FALSE")) return 0;
  }
  return value.ToInt16(regional);
}

void AppendInt32Data(std::vector<std::uint8_t>& out, double value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    Raise(err::kOverflow);
  }
  AppendBigEndian(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)),
                  kInt32DataSize);
}

// Date and Alarm fields keep the date their text reads as, so a saved database holds dates.
DateTime DateOf(qmField& field, const std::optional<DateTime>& text_date,
                const RegionalSettings& regional) {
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

// Hour x 60 + minute of the time of day.
std::int32_t MinuteOfDay(DateTime value) {
  std::int64_t days = 0;
  int seconds = 0;
  SplitDayAndSeconds(value, days, seconds);
  return seconds / 60;
}

}  // namespace

bool FieldHoldsValue(const qmField& field, const Settings& settings) {
  std::optional<DateTime> text_date;
  return FieldHoldsValue(field, text_date, settings);
}

bool FieldHoldsValue(const qmField& field, std::optional<DateTime>& text_date,
                     const Settings& settings) {
  const RegionalSettings& regional = settings.regional;
  const Variant& value = field.Value;
  switch (field.Code) {
    case kAlphaNumeric:
      // Text is compared in place: most values are text, and most of them are kept.
      if (value.IsText()) return !(value == Variant(std::string_view()));
      return !value.ToText(regional).empty();
    case kBoolean:
    case kDIcon:
      if (value.IsEmpty() || IsBlankText(value, regional)) return false;
      return value.ToBool(regional);
    case kDate:
    case kTime:
    case kAlarm: {
      if (!value.IsText()) return value.IsDateValue();
      DateTime date = 0;
      if (!value.TryDate(date, regional)) return false;
      text_date = date;
      return true;
    }
    case kDINK:
      return value.HoldsPicture();
    default:
      return false;
  }
}

bool IsStorableCode(std::int32_t code) {
  return code >= kAlphaNumeric && code <= kAlarm;
}

std::vector<std::uint8_t> EncodeFieldData(qmField& field, const Settings& settings) {
  std::vector<std::uint8_t> bytes;
  AppendFieldData(field, bytes, settings);
  return bytes;
}

void AppendFieldData(qmField& field, std::vector<std::uint8_t>& out, const Settings& settings,
                     const std::optional<DateTime>& text_date) {
  const RegionalSettings& regional = settings.regional;
  switch (field.Code) {
    case kAlphaNumeric: {
      // Sized in bytes of the code page, so multi-byte text is stored whole.
      // StoredText, made in room kept from field to field.
      thread_local std::string stored;
      const std::string text = field.Value.ToText(regional);
      stored.assign(text.data(), text.size());
      stored.push_back('\0');
      const std::string ansi = settings.code_page.ToAnsi(stored);
      if (ansi.size() > static_cast<std::size_t>(kMaxCount)) Raise(err::kOverflow);
      out.insert(out.end(), ansi.begin(), ansi.end());
      return;
    }
    case kBoolean:
    case kDIcon:
      AppendBigEndian(out, static_cast<std::uint16_t>(Int16Of(field.Value, regional)),
                      kInt16DataSize);
      return;
    case kDate:
      AppendInt32Data(out, std::trunc(DateOf(field, text_date, regional)) - kDay1904);
      return;
    case kTime: {
      const DateTime time =
          field.Value.IsText() && text_date ? *text_date : field.Value.ToDate(regional);
      AppendInt32Data(out, MinuteOfDay(time));
      return;
    }
    case kDINK: {
      frmBitmap& worker = BitmapWorker();
      const std::int32_t size = worker.gpGetSize(field.Value, field.Depth);
      if (size < 0 || size > kMaxCount) Raise(err::kOverflow);
      std::vector<std::uint8_t> buffer;
      std::vector<std::uint8_t> bytes = worker.gpGetBytes(buffer, field.Value, field.Depth);
      bytes.resize(static_cast<std::size_t>(size));
      out.insert(out.end(), bytes.begin(), bytes.end());
      return;
    }
    case kAlarm: {
      const double seconds = SecondsBetween(kDay1904, DateOf(field, text_date, regional));
      std::array<std::uint8_t, kInt32DataSize> bytes{};
      UInt32ToBytes(seconds, bytes);
      out.insert(out.end(), bytes.begin(), bytes.end());
      return;
    }
    default:
      Raise(err::kInvalidCall);
  }
}

}  // namespace quillmate::pdb
