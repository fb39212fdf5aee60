// Reading a 1-based list position from a variant, as the lists of the object model do.
#pragma once

#include <cstddef>

#include "util/variant.h"

namespace quillmate {

// True when `value` is the empty value, a truth value or a number: those select by
// position.
bool SelectsByPosition(const Variant& value);

// The 0-based index of position `value` (rounded half to even) in a list of `count`
// elements; error 9 when it lies outside 1..count. Error 13 for a value with no number.
std::size_t PositionIndex(const Variant& value, std::size_t count);

}  // namespace quillmate
