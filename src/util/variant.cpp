#include "util/variant.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>
#include <utility>

#include "util/error.h"
#include "util/platform/regional.h"
#include "util/truth_words.h"

namespace quillmate {

// Builds the member that other holds, copying or moving it according to how Source is deduced.
// This object must hold no live text or picture on entry, because placement new would overwrite it
// without running its destructor.
template <typename Source>
void Variant::Take(Source&& other) {
  switch (other.type_) {
    case VarType::kText:
      new (&text_) CompactText(std::forward<Source>(other).text_);
      break;
    case VarType::kPicture:
      new (&picture_) PicturePtr(std::forward<Source>(other).picture_);
      break;
    default:
      number_ = other.number_;
      break;
  }
  // Set last, so that a text copy that throws does not leave type_ claiming a text that was never
  // built.
  type_ = other.type_;
}

Variant::Variant(const Variant& other) {
  Take(other);
}

Variant::Variant(Variant&& other) noexcept {
  Take(std::move(other));
}

Variant& Variant::operator=(const Variant& other) {
  // Without this test, Clear would destroy the source of a self-assignment before Take could read
  // it.
  if (this == &other) return *this;
  // Two texts assign directly, as the target's text_ is already alive; other pairs must destroy
  // the old member before building the new one.
  if (type_ == VarType::kText && other.type_ == VarType::kText) {
    text_ = other.text_;
    return *this;
  }
  Clear();
  Take(other);
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this == &other) return *this;
  if (type_ == VarType::kText && other.type_ == VarType::kText) {
    text_ = std::move(other.text_);
    return *this;
  }
  // A moved-from source keeps its type_, so its text_ or picture_ is still destroyed later by its
  // own Clear.
  Clear();
  Take(std::move(other));
  return *this;
}

void Variant::Clear() noexcept {
  if (type_ == VarType::kText) {
    text_.~CompactText();
  } else if (type_ == VarType::kPicture) {
    picture_.~PicturePtr();
  }
  // Resetting the type keeps a second Clear from destroying the same member again.
  type_ = VarType::kEmpty;
  number_ = 0;
}

Variant Variant::Date(DateTime value) {
  Variant v;
  v.type_ = VarType::kDate;
  v.number_ = value;
  return v;
}

bool Variant::IsNumberValue() const {
  switch (type_) {
    case VarType::kBool:
    case VarType::kInt16:
    case VarType::kInt32:
    case VarType::kDouble:
    case VarType::kDate:
      return true;
    default:
      return false;
  }
}

// Differs from IsNumberValue at both ends: an empty value counts as numeric here and a date does
// not, while text counts if ParseNumber accepts it.
bool Variant::IsNumeric(const RegionalSettings& regional) const {
  switch (type_) {
    case VarType::kEmpty:
    case VarType::kBool:
    case VarType::kInt16:
    case VarType::kInt32:
    case VarType::kDouble:
      return true;
    case VarType::kText:
      return ParseNumber(text_, regional).has_value();
    default:
      return false;
  }
}

// Leaves value untouched when it returns false. Numbers are refused here, although ToDate accepts
// them as day counts.
bool Variant::TryDate(DateTime& value, const RegionalSettings& regional) const {
  if (type_ == VarType::kDate) {
    value = number_;
    return true;
  }
  if (type_ != VarType::kText) return false;
  const std::optional<DateTime> date = ParseDateTime(text_, regional);
  if (date) value = *date;
  return date.has_value();
}

bool Variant::IsDate(const RegionalSettings& regional) const {
  if (type_ == VarType::kDate) return true;
  if (type_ == VarType::kText) return ParseDateTime(text_, regional).has_value();
  return false;
}

std::string Variant::ToText(const RegionalSettings& regional) const {
  switch (type_) {
    case VarType::kEmpty:
      return {};
    case VarType::kText:
      return text_.Str();
    case VarType::kBool:
      return number_ != 0 ? "True" : "False";
    case VarType::kInt16:
    case VarType::kInt32:
      return std::to_string(static_cast<long long>(number_));
    case VarType::kDouble:
      return FormatDouble(number_, regional);
    case VarType::kDate:
      return FormatGeneralDate(number_, regional);
    case VarType::kPicture:
      break;
  }
  Raise(err::kTypeMismatch);
}

double Variant::ToDouble(const RegionalSettings& regional) const {
  switch (type_) {
    case VarType::kEmpty:
      return 0;
    case VarType::kText:
      if (auto number = ParseNumber(text_, regional)) return *number;
      break;
    case VarType::kPicture:
      break;
    default:
      return number_;
  }
  Raise(err::kTypeMismatch);
}

// The words TRUE and FALSE are tried first; other text must read as a number, so "0" is false and
// "2" is true, and text that does not parse raises a type mismatch, as a picture does.
bool Variant::ToBool(const RegionalSettings& regional) const {
  if (type_ == VarType::kText) {
    if (const std::optional<bool> word = TruthValueWord(text_)) return *word;
  }
  return ToDouble(regional) != 0;
}

namespace {

// Rounds before checking the range, so for Int16 32767.4 fits as 32767 while 32767.5 rounds to
// 32768 and overflows. The negated test also rejects NaN, for which both comparisons are false;
// casting it to an integer would be undefined.
double CheckedRound(double value, double low, double high) {
  double rounded = RoundHalfEven(value);
  if (!(rounded >= low && rounded <= high)) Raise(err::kOverflow);
  return rounded;
}

}  // namespace

std::int16_t Variant::ToInt16(const RegionalSettings& regional) const {
  return static_cast<std::int16_t>(CheckedRound(ToDouble(regional), -32768.0, 32767.0));
}

std::int32_t Variant::ToInt32(const RegionalSettings& regional) const {
  return static_cast<std::int32_t>(CheckedRound(ToDouble(regional), -2147483648.0, 2147483647.0));
}

DateTime Variant::ToDate(const RegionalSettings& regional) const {
  switch (type_) {
    case VarType::kEmpty:
      return 0;
    case VarType::kText:
      if (auto date = ParseDateTime(text_, regional)) return *date;
      break;
    case VarType::kPicture:
      break;
    // Booleans and numbers are taken as the day count itself, with no range check.
    default:
      return number_;
  }
  Raise(err::kTypeMismatch);
}

// Reads the stored number without parsing, so text raises a mismatch even when it looks numeric;
// that is why no regional settings are needed.
double Variant::NumberValue() const {
  if (type_ == VarType::kText || type_ == VarType::kPicture) Raise(err::kTypeMismatch);
  return number_;
}

PicturePtr Variant::ToPicture() const {
  if (type_ != VarType::kPicture) Raise(err::kTypeMismatch);
  return picture_;
}

// Values of different types are never equal, even when their numbers agree: an Int16 1 differs
// from a Double 1.
bool operator==(const Variant& a, const Variant& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case VarType::kEmpty:
      return true;
    case VarType::kText:
      return a.text_ == b.text_;
    case VarType::kPicture:
      return a.picture_ == b.picture_;
    default:
      return a.number_ == b.number_;
  }
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even.
  return std::nearbyint(value);
}

std::string FormatDouble(double value, const RegionalSettings& regional) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Also catches negative zero, which %G would print as "-0".
  if (value == 0) return "0";
  char buffer[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3".
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  // %G writes exponents with at least two digits ("1E+20", "1E-05"); the classic form
  // drops the leading zero of the exponent ("1E-5").
  auto e = text.find('E');
  if (e != std::string::npos) {
    // Skips the 'E' and its sign. The loop keeps at least one digit: in "1E-05" it erases the 0 at
    // index 3 and stops at the 5.
    std::size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  const char separator = regional.decimal_separator;
  if (separator != '.') {
    auto dot = text.find('.');
    if (dot != std::string::npos) text[dot] = separator;
  }
  return text;
}

}  // namespace quillmate
