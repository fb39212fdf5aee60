#include "model/list_position.h"

#include "util/error.h"

namespace quillmate {

bool SelectsByPosition(const Variant& value) {
  // Numbers, truth values and the empty value select by position; a date-time does not.
  return value.IsEmpty() || (value.IsNumberValue() && !value.IsDateValue());
}

std::size_t PositionIndex(const Variant& value, std::size_t count) {
  const double position = RoundHalfEven(value.NumberValue());
  // The negated test also refuses NaN.
  if (!(position >= 1 && position <= static_cast<double>(count))) Raise(err::kSubscript);
  return static_cast<std::size_t>(position) - 1;
}

}  // namespace quillmate
