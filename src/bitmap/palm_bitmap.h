// Palm bitmaps as pure functions: decoding a field's bitmap into a picture and its pixel
// size, and encoding a picture at a pixel size. No state is kept between calls but the
// colour matcher the caller passes in, so any number of threads may use them at once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/palm_palette.h"
#include "util/picture.h"

namespace quillmate {

struct DecodedBitmap {
  PicturePtr picture;
  std::int16_t depth = 0;  // the pixel size stored in the bitmap's header
};

// Raises what DecodePalmBitmap would raise for `bytes`, without drawing a pixel: every
// failure of a decode lies in the header and the length.
void CheckPalmBitmap(std::span<const std::uint8_t> bytes);
// Decodes the Palm bitmap held in `bytes` (a field's data). 1-, 2- and 4-bit pixels that
// are not 0 draw black, 8-bit pixels their palette colour; other pixel sizes leave the
// picture white. Errors 9 (too short, truncated) and 5 (invalid or too large sizes).
DecodedBitmap DecodePalmBitmap(std::span<const std::uint8_t> bytes);

// Length of the Palm bitmap EncodePalmBitmap makes of `pic` at `target_depth` (8: 8-bit
// palette, anything else: 1 bit per pixel), padded to an even length.
std::int64_t PalmBitmapLength(const Picture& pic, std::int16_t target_depth);
// Appends that bitmap to `out`, matching colours with `nearest` (the caller keeps it from
// picture to picture: it learns the colours it is asked for). Error 6 when it would exceed
// the 32767 bytes a field holds.
void AppendPalmBitmap(std::vector<std::uint8_t>& out, const Picture& pic, std::int16_t target_depth,
                      NearestPaletteColours& nearest);

}  // namespace quillmate
