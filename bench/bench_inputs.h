// Deterministic inputs shared by the benchmarks and the end-to-end input maker: photo-like
// pictures and databases of the largest legal size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "util/picture.h"
#include "pdb/qm_database.h"

namespace quillmate::bench {

// The field layout of the large database: every non-picture type twice, 12 fields.
inline constexpr int kLargeFieldCount = 12;
inline constexpr std::int32_t kLargeFieldCodes[kLargeFieldCount] = {0, 1, 2, 3, 4, 6,
                                                                    0, 1, 2, 3, 4, 6};
// "F01A", "F02B" ... : four characters each.
std::string LargeFieldName(int position);  // 1-based

// A picture of smooth gradients with a little noise, so most pixels are colours the palette
// does not hold, as in a photograph. The same seed gives the same picture.
PicturePtr MakePhotoPicture(int width, int height, std::uint32_t seed);

// The value text of field `position` (1-based) in record `record` (1-based), as a text data
// file holds it: dates, times and alarms in the regional forms in force.
std::string LargeFieldText(int record, int position);

// A database of `records` records with the large layout, values as LargeFieldText reads.
std::unique_ptr<qmDatabase> MakeLargeDatabase(int records);
// A database of `records` records, each one 8-bit picture of `side` x `side` pixels in the
// field "PICT" and a text field "NAME".
std::unique_ptr<qmDatabase> MakePictureDatabase(int records, int side);

}  // namespace quillmate::bench
