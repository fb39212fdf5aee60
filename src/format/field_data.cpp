#include "format/field_data.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/palm_bitmap.h"
#include "format/pdb_layout.h"
#include "util/ascii_text.h"
#include "util/byte_order.h"
#include "util/date_range.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/calendar.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {

namespace {

std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The time of day `minutes` after midnight. 0..1440 as stored (1440 is one whole day);
// other values, negative ones included, are taken modulo one day.
DateTime TimeFromMinutes(std::int32_t minutes) {
  if (minutes < 0 || minutes > kMinutesPerDay) {
    minutes = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  }
  return TimeSerial(minutes / 60, minutes % 60, 0);
}

DateTime AlarmFromBytes(std::span<const std::uint8_t> bytes) {
  // 1904-01-01 plus s seconds, for every unsigned s (values before 1932 included).
  const std::uint32_t s = BytesToUInt32(bytes[0], bytes[1], bytes[2], bytes[3]);
  const std::uint32_t days = s / kSecondsPerDay;
  const std::uint32_t seconds = s % kSecondsPerDay;
  return kDay1904 + static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

std::string TextFromBytes(std::span<const std::uint8_t> bytes, const Settings& settings) {
  // Every zero character goes, not only the terminating one.
  std::string text = settings.code_page.FromAnsi(Chars(bytes));
  std::erase(text, '\0');
  return text;
}

void GeneralDateOrEmpty(std::string& text, double value, const RegionalSettings& regional) {
  // Outside years 100 to 9999 a value has no date form and leaves the text empty.
  if (!InDateRange(value)) return;
  AppendGeneralDate(text, value, regional);
}

bool IsBlankText(const Variant& value, const RegionalSettings& regional) {
  if (!value.IsText()) return false;
  const std::string text = value.ToText(regional);
  return text.find_first_not_of(" \t") == std::string::npos;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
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
    if (EqualsIgnoringAsciiCase(trimmed, "TRUE")) return -1;
    if (EqualsIgnoringAsciiCase(trimmed, "FALSE")) return 0;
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

void AppendText(std::vector<std::uint8_t>& out, std::string_view text, const Settings& settings) {
  // Sized in bytes of the code page, so multi-byte text is stored whole. The terminating
  // zero goes through the code page with the text, as a character of it.
  std::string stored;
  stored.reserve(text.size() + 1);
  stored.assign(text.data(), text.size());
  stored.push_back('\0');
  const std::string ansi = settings.code_page.ToAnsi(stored);
  if (ansi.size() > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  out.insert(out.end(), ansi.begin(), ansi.end());
}

void AppendAlarm(std::vector<std::uint8_t>& out, DateTime date) {
  const double seconds = SecondsBetween(kDay1904, date);
  std::array<std::uint8_t, kInt32DataSize> bytes{};
  UInt32ToBytes(seconds, bytes);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// What qmField::SetTextValue makes of a Boolean's text.
bool ReadsAsTrue(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(' ');
  std::string upper(text.substr(first, last - first + 1));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == "TRUE" || upper == "YES" || upper == "1" || upper == "-1";
}

}  // namespace

std::size_t MinimumDataSize(std::int32_t code) {
  switch (code) {
    case kBoolean:
    case kDIcon:
      return kInt16DataSize;
    case kDate:
    case kTime:
    case kAlarm:
      return kInt32DataSize;
    default:
      return 0;
  }
}

DateTime DecodeDateData(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kInt32DataSize) Raise(err::kSubscript);
  const double day = static_cast<double>(BytesToInt32(bytes)) + kDay1904;
  if (!InDateRange(day)) Raise(err::kOverflow);
  return day;
}

Variant DecodeFieldValue(std::int32_t code, std::span<const std::uint8_t> bytes,
                         const Settings& settings, std::int16_t* depth) {
  if (bytes.size() < MinimumDataSize(code)) Raise(err::kSubscript);
  switch (code) {
    case kAlphaNumeric:
      return Variant(TextFromBytes(bytes, settings));
    case kBoolean:
      return Variant(BytesToInt16(bytes) != 0);
    case kDate:
      return Variant::Date(DecodeDateData(bytes));
    case kTime:
      return Variant::Date(TimeFromMinutes(BytesToInt32(bytes)));
    case kDIcon:
      return Variant(BytesToInt16(bytes));
    case kDINK: {
      DecodedBitmap decoded = DecodePalmBitmap(bytes);
      if (depth != nullptr) *depth = decoded.depth;
      return Variant(std::move(decoded.picture));
    }
    case kAlarm:
      return Variant::Date(AlarmFromBytes(bytes));
    default:
      return Variant();
  }
}

void FieldTextInto(std::int32_t code, std::span<const std::uint8_t> bytes, const Settings& settings,
                   std::string& text) {
  text.clear();
  const bool empty = bytes.empty();
  try {
    switch (code) {
      case kAlphaNumeric:
        if (!empty) text = TextFromBytes(bytes, settings);
        return;
      case kBoolean:
        // A field stored without data has no value, which reads as 0.
        text = !empty && BytesToInt16(bytes) != 0 ? "TRUE" : "FALSE";
        return;
      case kDIcon:
        if (!empty) text = Variant(BytesToInt16(bytes)).ToText(settings.regional);
        return;
      case kDate:
        // A field without a value has no date: showing midnight of day 0 would turn it
        // into a real value when the text is converted back.
        if (!empty)
          GeneralDateOrEmpty(text, RoundHalfEven(DecodeDateData(bytes)), settings.regional);
        return;
      case kTime:
        if (!empty) {
          double time = TimeFromMinutes(BytesToInt32(bytes));
          if (time >= 1) time -= std::floor(time);
          GeneralDateOrEmpty(text, time, settings.regional);
        }
        return;
      case kAlarm:
        if (!empty) GeneralDateOrEmpty(text, AlarmFromBytes(bytes), settings.regional);
        return;
      default:
        return;
    }
  } catch (const QmError&) {
    text.clear();
  }
}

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
        AppendText(out, field.Value.TextView(), settings);
      } else {
        AppendText(out, field.Value.ToText(regional), settings);
      }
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
      if (!field.Value.IsPictureValue() || !field.Value.ToPicture()) {
        Raise(err::kTypeMismatch,
              field.Value.IsPictureValue()
                  ? "Type mismatch: there is no picture to encode as a Palm bitmap"
                  : "Type mismatch: only a picture can be encoded as a Palm bitmap");
      }
      const Picture& picture = *field.Value.ToPicture();
      if (PalmBitmapLength(picture, field.Depth) > kMaxPalmCount) Raise(err::kOverflow);
      AppendPalmBitmap(out, picture, field.Depth, nearest);
      return;
    }
    case kAlarm:
      AppendAlarm(out, DateOf(field, text_date, regional));
      return;
    default:
      Raise(err::kInvalidCall);
  }
}

bool TextHoldsValue(std::int32_t code, std::string_view text, const RegionalSettings& regional,
                    std::optional<DateTime>& text_date) {
  switch (code) {
    case kAlphaNumeric:
      return !text.empty();
    case kBoolean:
      return ReadsAsTrue(text);
    case kDIcon:
      if (IsBlank(text)) return false;
      return Variant(text).ToBool(regional);
    case kDate:
    case kTime:
    case kAlarm: {
      const std::optional<DateTime> date = ParseDateTime(text, regional);
      if (!date) return false;
      text_date = date;
      return true;
    }
    default:
      return false;
  }
}

void AppendTextFieldData(std::int32_t code, std::string_view text,
                         const std::optional<DateTime>& text_date, const Settings& settings,
                         std::vector<std::uint8_t>& out) {
  switch (code) {
    case kAlphaNumeric:
      AppendText(out, text, settings);
      return;
    case kBoolean:
      // Kept only when it reads as true, which is stored as -1.
      AppendBigEndian(
          out, static_cast<std::uint16_t>(Int16Of(Variant(ReadsAsTrue(text)), settings.regional)),
          kInt16DataSize);
      return;
    case kDIcon:
      AppendBigEndian(out, static_cast<std::uint16_t>(Int16Of(Variant(text), settings.regional)),
                      kInt16DataSize);
      return;
    case kDate:
      AppendInt32Data(out, std::trunc(text_date.value_or(0)) - kDay1904);
      return;
    case kTime:
      AppendInt32Data(out, MinuteOfDay(text_date.value_or(0)));
      return;
    case kAlarm:
      AppendAlarm(out, text_date.value_or(0));
      return;
    default:
      Raise(err::kInvalidCall);
  }
}

}  // namespace quillmate::pdb
