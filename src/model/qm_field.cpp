#include "model/qm_field.h"

#include <cmath>
#include <string_view>

#include "util/date_range.h"
#include "util/error.h"
#include "util/platform/regional.h"
#include "util/truth_words.h"

namespace quillmate {
namespace {

// Out of the classic date range a value has no date form and leaves the text empty.
void GeneralDateOrEmpty(std::string& text, double value, const RegionalSettings& regional) {
  if (!InDateRange(value)) return;
  AppendGeneralDate(text, value, regional);
}

void DateText(std::string& text, const Variant& value, const RegionalSettings& regional) {
  GeneralDateOrEmpty(text, RoundHalfEven(value.ToDouble(regional)), regional);
}

void TimeText(std::string& text, const Variant& value, const RegionalSettings& regional) {
  double time = value.ToDouble(regional);
  if (time >= 1) time -= std::floor(time);
  GeneralDateOrEmpty(text, time, regional);
}

void AlarmText(std::string& text, const Variant& value, const RegionalSettings& regional) {
  if (value.IsText()) {
    // Text that reads as a date shows in the general date form; other text stays as it
    // is rather than vanish from the output.
    if (auto date = ParseDateTime(value.TextView(), regional)) {
      GeneralDateOrEmpty(text, *date, regional);
    } else {
      text.assign(value.TextView());
    }
    return;
  }
  GeneralDateOrEmpty(text, value.ToDate(regional), regional);
}

}  // namespace

std::string qmField::TextValue(const RegionalSettings& regional) const {
  std::string text;
  TextValueInto(text, regional);
  return text;
}

void qmField::TextValueInto(std::string& text, const RegionalSettings& regional) const {
  text.clear();
  try {
    switch (Code) {
      case kAlphaNumeric:
      case kDIcon:
        if (Value.IsText()) {
          text.assign(Value.TextView());
        } else {
          text = Value.ToText(regional);
        }
        return;
      case kBoolean:
        text = Value.ToDouble(regional) != 0 ? "TRUE" : "FALSE";
        return;
      case kDate:
      case kTime:
      case kAlarm:
        // A field without a value (stored with size 0) has no date: showing midnight of
        // day 0 would turn it into a real value when the text is converted back.
        if (Value.IsEmpty()) return;
        if (Code == kDate) {
          DateText(text, Value, regional);
        } else if (Code == kTime) {
          TimeText(text, Value, regional);
        } else {
          AlarmText(text, Value, regional);
        }
        return;
      default:
        return;
    }
  } catch (const QmError&) {
    text.clear();
  }
}

void qmField::SetTextValue(const std::string& text) {
  switch (Code) {
    case kBoolean:
      Value = Variant(IsTrueWord(text));
      break;
    case kDINK:
      break;
    default:
      Value = Variant(text);
      break;
  }
}

std::string qmField::StoredText(const RegionalSettings& regional) const {
  std::string text = Value.ToText(regional);
  text.push_back('\0');
  return text;
}

}  // namespace quillmate
