// The limit of the Palm database format's signed 16-bit counts: records in a database,
// fields in a record, bytes in a field (and so in a picture), items on a command line.
#pragma once

#include <cstdint>

namespace quillmate {

inline constexpr std::int32_t kMaxPalmCount = 32767;

}  // namespace quillmate
