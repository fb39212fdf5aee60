// Palm bitmap bytes of any shape (families, compressed rows, colour tables, direct colour)
// must decode or raise a numbered error; the check must raise exactly what decoding raises;
// and what decodes, encoded at 1 and 8 bits, decodes to a picture of its size that encodes
// to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_family.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

namespace {

using namespace quillmate;

// The error number raised, 0 when none; undecodable bitmaps as -1.
template <typename Action>
int RaisedBy(Action&& action) {
  try {
    action();
  } catch (const UndecodableBitmap&) {
    return -1;
  } catch (const QmError& e) {
    return e.Number();
  }
  return 0;
}

// The picture encoded at 1 and at 8 bits decodes to its size and encodes to the same bytes.
void EncodeAndDecodeAgain(const Picture& picture) {
  static NearestPaletteColours nearest;
  for (const std::int16_t depth : {std::int16_t{1}, std::int16_t{8}}) {
    std::vector<std::uint8_t> encoded;
    try {
      AppendPalmBitmap(encoded, picture, depth, nearest);
    } catch (const QmError&) {
      continue;  // larger than a field holds
    }
    const DecodedBitmap back = DecodePalmBitmap(encoded);
    if (static_cast<std::int64_t>(encoded.size()) != PalmBitmapLength(picture, depth) ||
        back.depth != depth || back.picture->Width() != picture.Width() ||
        back.picture->Height() != picture.Height()) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Large but legal surfaces only cost time to clear; keep the fuzzer on the parsing.
  try {
    const PalmBitmapHeader drawn = ChoosePalmBitmap(bytes);
    if (static_cast<long>(drawn.width) * drawn.height > (1L << 18)) return 0;
  } catch (const QmError&) {
  }
  const int checked = RaisedBy([&] { CheckPalmBitmap(bytes); });
  PicturePtr picture;
  const int decoded = RaisedBy([&] {
    picture = DecodePalmBitmap(bytes).picture;
    if (picture->Width() > 0 && picture->Height() > 0) {
      (void)picture->At(picture->Width() - 1, picture->Height() - 1);
    }
  });
  if (checked != decoded) {
    std::fprintf(stderr, "the check raises %d, decoding %d\n", checked, decoded);
    std::abort();
  }
  if (decoded == 0 && picture && picture->Width() > 0 && picture->Height() > 0) {
    EncodeAndDecodeAgain(*picture);
  }
  return 0;
}
