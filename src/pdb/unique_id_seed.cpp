/*
 * Turns the time of day into a seed: the elapsed fraction in millionths, so noon gives 500000
 * before the modulus.
 */
#include "pdb/unique_id_seed.h"

#include "pdb/pdb_layout.h"
#include "util/platform/regional.h"

namespace quillmate::pdb {

std::uint32_t UniqueIdSeedAt(DateTime now) {
  const int seconds = HourOf(now) * 3600 + MinuteOf(now) * 60 + SecondOf(now);
  const double millionths =
      RoundHalfEven(static_cast<double>(seconds) / kSecondsPerDay * 1000000.0);
  return static_cast<std::uint32_t>(millionths) % kUniqueIdModulus;
}

}  // namespace quillmate::pdb
