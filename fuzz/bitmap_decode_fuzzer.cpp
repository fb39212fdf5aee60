// Palm bitmap bytes of any shape must decode or raise a numbered error; the pre-check must
// accept whatever decodes; and what decodes, encoded at 1 and 8 bits, decodes to a picture
// of its size that encodes to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate;
  // Large but legal surfaces only cost time to clear; keep the fuzzer on the parsing.
  if (size >= 4 &&
      static_cast<long>((data[0] << 8) | data[1]) * ((data[2] << 8) | data[3]) > (1L << 18)) {
    return 0;
  }
  const std::span<const std::uint8_t> bytes(data, size);
  bool checked = true;
  try {
    CheckPalmBitmap(bytes);
  } catch (const QmError&) {
    checked = false;
  }
  // Decoded whatever the check said, so that a bitmap it refuses wrongly is found.
  PicturePtr picture;
  try {
    picture = DecodePalmBitmap(bytes).picture;
  } catch (const QmError&) {
    return 0;
  }
  if (!checked) {
    std::fprintf(stderr, "the check refuses a bitmap that decodes\n");
    std::abort();
  }
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return 0;
  (void)picture->At(picture->Width() - 1, picture->Height() - 1);
  static NearestPaletteColours nearest;
  for (const std::int16_t depth : {std::int16_t{1}, std::int16_t{8}}) {
    std::vector<std::uint8_t> encoded;
    try {
      AppendPalmBitmap(encoded, *picture, depth, nearest);
    } catch (const QmError&) {
      continue;  // larger than a field holds
    }
    const DecodedBitmap back = DecodePalmBitmap(encoded);
    if (static_cast<std::int64_t>(encoded.size()) != PalmBitmapLength(*picture, depth) ||
        back.depth != depth || back.picture->Width() != picture->Width() ||
        back.picture->Height() != picture->Height()) {
      std::fprintf(stderr, "the %d-bit encoding does not decode to the picture's size\n", depth);
      std::abort();
    }
    std::vector<std::uint8_t> again;
    AppendPalmBitmap(again, *back.picture, depth, nearest);
    if (again != encoded) {
      std::fprintf(stderr, "the %d-bit encoding changes when encoded again\n", depth);
      std::abort();
    }
  }
  return 0;
}
