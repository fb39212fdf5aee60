// The unique-ID seed of a written database: the fraction of the day passed at `now`
// (whole seconds) in millionths, rounded half to even, modulo 2^24 (0 .. 999988).
#pragma once

#include <cstdint>

#include "util/variant.h"

namespace quillmate::pdb {

std::uint32_t UniqueIdSeedAt(DateTime now);

}  // namespace quillmate::pdb
