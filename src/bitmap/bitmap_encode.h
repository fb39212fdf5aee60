// The row encoders behind frmBitmap::gpGetBytes, open to the bitmap module's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitmap/palm_palette.h"
#include "util/picture.h"

namespace quillmate {

// a / b rounded up for a >= 0: the whole part, plus 1 when a mod b is greater than 0.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b);

// Writes one byte per pixel, the index of the nearest palette colour, row by row from
// `index` on; `index` ends past the last byte written. `bytes` must have the room.
void EncodeRows8(std::vector<std::uint8_t>& bytes, std::size_t& index, const Picture& pic,
                 NearestPaletteColours& nearest);
// Writes `row_bytes` bytes per row, one bit per pixel from the most significant down; a bit
// is 1 exactly when its pixel is pure black. Pixels past the width count as not black.
void EncodeRows1(std::vector<std::uint8_t>& bytes, std::size_t& index, const Picture& pic,
                 int row_bytes);

// Whether every pixel is pure black or pure white, so that 1 bit per pixel keeps it whole.
bool HoldsOnlyBlackAndWhite(const Picture& pic);

}  // namespace quillmate
