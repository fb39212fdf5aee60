#include "model/qm_field.h"

#include <cmath>
#include <string_view>

#include "util/error.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// The classic date range (years 100 to 9999); outside it a value has no date form.
constexpr double kFirstDay = -657434.0;
constexpr double kDayAfterLast = 2958466.0;

std::string GeneralDateOrEmpty(double value) {
  if (!std::isfinite(value) || value < kFirstDay || value >= kDayAfterLast) return {};
  return FormatGeneralDate(value);
}

std::string DateText(const Variant& value) {
  return GeneralDateOrEmpty(RoundHalfEven(value.ToDouble()));
}

std::string TimeText(const Variant& value) {
  double time = value.ToDouble();
  if (time >= 1) time -= std::floor(time);
  return GeneralDateOrEmpty(time);
}

std::string AlarmText(const Variant& value) {
  if (value.IsText()) {
    // Text that reads as a date shows in the general date form; other text stays as it
    // is rather than vanish from the output.
    std::string text = value.ToText();
    if (auto date = ParseDateTime(text)) return GeneralDateOrEmpty(*date);
    return text;
  }
  return GeneralDateOrEmpty(value.ToDate());
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

bool ReadsAsTrue(std::string_view text) {
  std::string upper(TrimBlanks(text));
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == "TRUE" || upper == "YES" || upper == "1" || upper == "-1";
}

}  // namespace

std::string qmField::TextValue() const {
  try {
    switch (Code) {
      case kAlphaNumeric:
      case kDIcon:
        return Value.ToText();
      case kBoolean:
        return Value.ToDouble() != 0 ? "TRUE" : "FALSE";
      case kDate:
      case kTime:
      case kAlarm:
        // A field without a value (stored with size 0) has no date: showing midnight of
        // day 0 would turn it into a real value when the text is converted back.
        if (Value.IsEmpty()) return {};
        if (Code == kDate) return DateText(Value);
        if (Code == kTime) return TimeText(Value);
        return AlarmText(Value);
      default:
        return {};
    }
  } catch (const QmError&) {
    return {};
  }
}

void qmField::SetTextValue(const std::string& text) {
  switch (Code) {
    case kBoolean:
      Value = Variant(ReadsAsTrue(text));
      break;
    case kDINK:
      break;
    default:
      Value = Variant(text);
      break;
  }
}

std::string qmField::StoredText() const {
  std::string text = Value.ToText();
  text.push_back('\0');
  return text;
}

}  // namespace quillmate
