#include "model/list_position.h"

#include "util/error.h"

namespace quillmate {

bool SelectsByPosition(const Variant& value) {
  switch (value.Type()) {
    case VarType::kEmpty:
    case VarType::kBool:
    case VarType::kInt16:
    case VarType::kInt32:
    case VarType::kDouble:
      return true;
    default:
      return false;
  }
}

std::size_t PositionIndex(const Variant& value, std::size_t count) {
  const double position = RoundHalfEven(value.ToDouble());
  // The negated test also refuses NaN.
  if (!(position >= 1 && position <= static_cast<double>(count))) Raise(err::kSubscript);
  return static_cast<std::size_t>(position) - 1;
}

}  // namespace quillmate
