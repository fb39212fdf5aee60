// Palm bitmap bytes of any shape (families, compressed rows, colour tables, direct colour)
// must decode or raise a numbered error, and the check must raise exactly what decoding
// raises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_family.h"
#include "util/error.h"

namespace {

// The error number raised, 0 when none; undecodable bitmaps as -1.
template <typename Action>
int RaisedBy(Action&& action) {
  try {
    action();
  } catch (const quillmate::UndecodableBitmap&) {
    return -1;
  } catch (const quillmate::QmError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Large but legal surfaces only cost time to clear; keep the fuzzer on the parsing.
  try {
    const quillmate::PalmBitmapHeader drawn = quillmate::ChoosePalmBitmap(bytes);
    if (static_cast<long>(drawn.width) * drawn.height > (1L << 18)) return 0;
  } catch (const quillmate::QmError&) {
  }
  const int checked = RaisedBy([&] { quillmate::CheckPalmBitmap(bytes); });
  const int decoded = RaisedBy([&] {
    const quillmate::PicturePtr picture = quillmate::DecodePalmBitmap(bytes).picture;
    if (picture->Width() > 0 && picture->Height() > 0) {
      (void)picture->At(picture->Width() - 1, picture->Height() - 1);
    }
  });
  if (checked != decoded) std::abort();
  return 0;
}
