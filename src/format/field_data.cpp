#include "format/field_data.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/palm_bitmap.h"
#include "format/field_types.h"
#include "format/pdb_layout.h"
#include "util/byte_order.h"
#include "util/date_range.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/calendar.h"
#include "util/platform/regional.h"
#include "util/truth_words.h"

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

// Every zero character goes, not only the terminating one.
void TextFromBytesInto(std::span<const std::uint8_t> bytes, const Settings& settings,
                       std::string& text) {
  settings.code_page.AppendFromAnsi(text, Chars(bytes));
  std::erase(text, '\0');
}

std::string TextFromBytes(std::span<const std::uint8_t> bytes, const Settings& settings) {
  std::string text;
  TextFromBytesInto(bytes, settings, text);
  return text;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::int16_t Int16OfValue(const Variant& value, const RegionalSettings& regional) {
  if (value.IsText()) {
    if (const std::optional<bool> word = TruthValueWord(value.TextView())) return *word ? -1 : 0;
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

std::int32_t MinuteOfDay(DateTime value) {
  std::int64_t days = 0;
  int seconds = 0;
  SplitDayAndSeconds(value, days, seconds);
  return seconds / 60;
}

void AppendTextData(std::vector<std::uint8_t>& out, std::string_view text,
                    const Settings& settings) {
  // Sized in bytes of the code page, so multi-byte text is stored whole. The terminating
  // zero goes through the code page with the text, as a character of it. Plain text is
  // the same in the code page: stored as it stands.
  const CodePage& code_page = settings.code_page;
  if (code_page.KeepsPlainAscii() && IsPlainAscii(text)) {
    if (text.size() + 1 > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return;
  }
  std::string stored;
  stored.reserve(text.size() + 1);
  stored.assign(text.data(), text.size());
  stored.push_back('\0');
  const std::string ansi = code_page.ToAnsi(stored);
  if (ansi.size() > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  out.insert(out.end(), ansi.begin(), ansi.end());
}

void AppendAlarmData(std::vector<std::uint8_t>& out, DateTime date) {
  const double seconds = SecondsBetween(kDay1904, date);
  std::array<std::uint8_t, kInt32DataSize> bytes{};
  UInt32ToBytes(seconds, bytes);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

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
  FieldTextInto(code, bytes, settings, GeneralDateWriter(settings.regional), text);
}

void FieldTextInto(std::int32_t code, std::span<const std::uint8_t> bytes, const Settings& settings,
                   const GeneralDateWriter& dates, std::string& text) {
  text.clear();
  const bool empty = bytes.empty();
  try {
    switch (code) {
      case kAlphaNumeric:
        if (!empty) TextFromBytesInto(bytes, settings, text);
        return;
      case kBoolean:
        // A field stored without data has no value, which reads as 0.
        text = !empty && BytesToInt16(bytes) != 0 ? "TRUE" : "FALSE";
        return;
      case kDIcon:
        if (!empty) text = Variant(BytesToInt16(bytes)).ToText(settings.regional);
        return;
      // Dates, times and alarms are stored as whole days, minutes and seconds: their text is
      // written from those, with no round through a day count. Every stored time and alarm
      // lies within years 100 to 9999; a date outside them has no text (DecodeDateData).
      case kDate:
        // A field without a value has no date: showing midnight of day 0 would turn it
        // into a real value when the text is converted back.
        if (!empty) {
          DecodeDateData(bytes);
          dates.Append(text, std::int64_t{BytesToInt32(bytes)} + kDay1904, 0);
        }
        return;
      case kTime:
        // Minutes past midnight; other values, negative ones included, are taken modulo one
        // day (1440 minutes, a whole day, is midnight).
        if (!empty) {
          const std::int32_t minutes = BytesToInt32(bytes);
          const std::int32_t of_day =
              ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
          dates.Append(text, 0, of_day * 60);
        }
        return;
      case kAlarm:
        if (!empty) {
          // 1904-01-01 plus s seconds, for every unsigned s.
          const std::uint32_t s = BytesToUInt32(bytes[0], bytes[1], bytes[2], bytes[3]);
          dates.Append(text, std::int64_t{s / kSecondsPerDay} + kDay1904,
                       static_cast<int>(s % kSecondsPerDay));
        }
        return;
      default:
        return;
    }
  } catch (const QmError&) {
    text.clear();
  }
}

bool TextHoldsValue(std::int32_t code, std::string_view text, const RegionalSettings& regional,
                    std::optional<DateTime>& text_date) {
  switch (code) {
    case kAlphaNumeric:
      return !text.empty();
    case kBoolean:
      return IsTrueWord(text);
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
      AppendTextData(out, text, settings);
      return;
    case kBoolean:
      // Kept only when it reads as true, which is stored as -1.
      AppendBigEndian(out, static_cast<std::uint16_t>(IsTrueWord(text) ? -1 : 0), kInt16DataSize);
      return;
    case kDIcon:
      AppendBigEndian(out,
                      static_cast<std::uint16_t>(Int16OfValue(Variant(text), settings.regional)),
                      kInt16DataSize);
      return;
    case kDate:
      AppendInt32Data(out, std::trunc(text_date.value_or(0)) - kDay1904);
      return;
    case kTime:
      AppendInt32Data(out, MinuteOfDay(text_date.value_or(0)));
      return;
    case kAlarm:
      AppendAlarmData(out, text_date.value_or(0));
      return;
    default:
      Raise(err::kInvalidCall);
  }
}

}  // namespace quillmate::pdb
