// The value type of every field value, sort key and list item: empty, text, truth value,
// 16- or 32-bit integer, double, date-time, or a picture (possibly "no picture").
// Conversions follow the classic BASIC rules; a value that cannot be converted raises
// error 13 (type mismatch), a number out of range error 6 (overflow).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/compact_text.h"
#include "util/picture.h"

namespace quillmate {

// Days since 1899-12-30 00:00; the fraction is the time of day (0.5 is noon).
using DateTime = double;

struct RegionalSettings;

enum class VarType { kEmpty, kText, kBool, kInt16, kInt32, kDouble, kDate, kPicture };

class Variant {
 public:
  Variant() : number_(0) {}  // empty
  Variant(std::string_view text) : type_(VarType::kText), text_(text) {}
  Variant(const std::string& text) : Variant(std::string_view(text)) {}
  Variant(const char* text) : Variant(std::string_view(text)) {}
  Variant(const CompactText& text) : Variant(text.View()) {}
  Variant(bool value) : type_(VarType::kBool), number_(value ? -1 : 0) {}
  Variant(std::int16_t value) : type_(VarType::kInt16), number_(value) {}
  Variant(int value) : type_(VarType::kInt32), number_(value) {}
  Variant(double value) : type_(VarType::kDouble), number_(value) {}
  Variant(PicturePtr picture) : type_(VarType::kPicture), picture_(std::move(picture)) {}
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() { Clear(); }
  static Variant Date(DateTime value);
  static Variant NoPicture() { return Variant(PicturePtr()); }

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::kEmpty; }
  bool IsText() const { return type_ == VarType::kText; }
  bool IsDateValue() const { return type_ == VarType::kDate; }
  bool IsPictureValue() const { return type_ == VarType::kPicture; }
  // A picture value that holds a picture (not "no picture").
  bool HoldsPicture() const { return type_ == VarType::kPicture && picture_ != nullptr; }
  // A number held as such: truth value, integer, double or date-time.
  bool IsNumberValue() const;

  // The conversions that read or write text of numbers and dates take the regional
  // settings that say how such text looks.

  // "Reads as a number": a number, a truth value, the empty value, or text that reads as a
  // number in the regional number format. A date-time is not numeric.
  bool IsNumeric(const RegionalSettings& regional) const;
  // "Reads as a date": a date-time, or text that reads as a date or time.
  bool IsDate(const RegionalSettings& regional) const;
  // IsDate and ToDate in one reading: true and the date-time when the value reads as a date.
  bool TryDate(DateTime& value, const RegionalSettings& regional) const;

  // Text as the value is shown: empty as "", truth values "True"/"False", integers in
  // decimal, doubles in up to 15 significant digits, date-times in the general date form.
  std::string ToText(const RegionalSettings& regional) const;
  // The text a text value holds, without a copy (empty for any other value).
  std::string_view TextView() const { return type_ == VarType::kText ? text_.View() : ""; }
  // 13 for text that is no number, for pictures.
  double ToDouble(const RegionalSettings& regional) const;
  // Numbers: non-zero; text: "True", "False" or a number.
  bool ToBool(const RegionalSettings& regional) const;
  // Rounds half to even; 6 outside -32768..32767.
  std::int16_t ToInt16(const RegionalSettings& regional) const;
  // Rounds half to even; 6 outside the 32-bit range.
  std::int32_t ToInt32(const RegionalSettings& regional) const;
  // Numbers as day counts; text parsed as a date or time.
  DateTime ToDate(const RegionalSettings& regional) const;
  // The number a value holds that is no text and no picture: the empty value is 0, a
  // truth value -1 or 0, a date-time its day count. 13 for text and pictures.
  double NumberValue() const;
  PicturePtr ToPicture() const;  // 13 unless the value is a picture (possibly null)

  // Exact identity of type and content (pictures by pointer); for tests and caches.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  // Ends the text or picture held and leaves the value empty.
  void Clear() noexcept;
  // On an empty value: becomes a copy of `other`, or takes what it holds when it is an
  // rvalue.
  template <typename Source>
  void Take(Source&& other);

  // One value at a time, by type_: a field list holds hundreds of thousands of values, so
  // the text and the picture share their room with the number.
  VarType type_ = VarType::kEmpty;
  union {
    double number_;
    CompactText text_;
    PicturePtr picture_;
  };
};

// Rounds half to even, as the classic integer conversions do.
double RoundHalfEven(double value);
// Text of a double in up to 15 significant digits ("0.5", "1E+20", "-3"), with the regional
// decimal separator.
std::string FormatDouble(double value, const RegionalSettings& regional);

}  // namespace quillmate
