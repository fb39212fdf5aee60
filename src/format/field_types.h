// The type codes of a field as a database stores them.
#pragma once

#include <cstdint>

namespace quillmate {

enum FieldCode : std::int32_t {
  kAlphaNumeric = 0,
  kBoolean = 1,
  kDate = 2,
  kTime = 3,
  kDIcon = 4,
  kDINK = 5,
  kAlarm = 6,
};

// A known type code (0..6), one the writer can store.
inline bool IsStorableCode(std::int32_t code) {
  return code >= kAlphaNumeric && code <= kAlarm;
}

}  // namespace quillmate
