// Palm bitmaps as pure functions: decoding a field's bitmap into a picture and its pixel
// size, and encoding a picture at a pixel size. No state is kept between calls but the
// colour matcher the caller passes in, so any number of threads may use them at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bitmap/palm_palette.h"
#include "util/error.h"
#include "util/picture.h"

namespace quillmate {

struct DecodedBitmap {
  PicturePtr picture;
  std::int16_t depth = 0;  // the pixel size of the bitmap drawn
};

// Raised for a bitmap that reads whole but of a kind the decoder does not draw (a pixel
// size, compression or version Palm OS does not define): its field holds a picture that
// cannot be shown. Error 5, "Palm bitmap cannot be decoded: " and why.
class UndecodableBitmap : public QmError {
 public:
  explicit UndecodableBitmap(const std::string& why);
  // Why, without the words before it ("its pixel size of 32 bits is none Palm OS defines").
  const std::string& Why() const { return why_; }

 private:
  std::string why_;
};

// Raises what DecodePalmBitmap would raise for `bytes`, without drawing a pixel: it reads
// the headers and unpacks the rows.
void CheckPalmBitmap(std::span<const std::uint8_t> bytes);
// Decodes the Palm bitmap held in `bytes` (a field's data): of a family, the bitmap of the
// most bits per pixel, then of the highest density (palm_bitmap_family.h). Versions 0 to
// 3, stored as they are or compressed by scan line, RLE or PackBits; 1, 2 and 4 bits per
// pixel in grey levels, 8 in the system palette, either in the bitmap's own colour table;
// 16 in 5-6-5 direct colour. The transparent colour shows white. Errors 9 (too short,
// truncated) and 5 (invalid sizes, offsets, counts and runs); UndecodableBitmap.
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
