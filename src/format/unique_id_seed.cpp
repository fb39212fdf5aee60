#include "format/unique_id_seed.h"

#include <cstdint>

#include "format/pdb_layout.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {

std::uint32_t UniqueIdSeedAt(DateTime now) {
  const std::int64_t seconds = HourOf(now) * 3600 + MinuteOf(now) * 60 + SecondOf(now);
  // seconds / 86400 * 1000000 = seconds * 625 / 54, rounded half to even in whole numbers
  // so that no floating-point error can move a half.
  const std::int64_t numerator = seconds * 625;
  constexpr std::int64_t kDenominator = 54;
  std::int64_t millionths = numerator / kDenominator;
  const std::int64_t twice_remainder = 2 * (numerator % kDenominator);
  if (twice_remainder > kDenominator || (twice_remainder == kDenominator && millionths % 2 != 0)) {
    ++millionths;
  }
  return static_cast<std::uint32_t>(millionths) % kUniqueIdModulus;
}

}  // namespace quillmate::pdb
