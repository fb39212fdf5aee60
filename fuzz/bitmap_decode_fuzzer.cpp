// Palm bitmap bytes of any shape must decode or raise a numbered error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Large but legal surfaces only cost time to clear; keep the fuzzer on the parsing.
  if (size >= 4 &&
      static_cast<long>((data[0] << 8) | data[1]) * ((data[2] << 8) | data[3]) > (1L << 18)) {
    return 0;
  }
  try {
    const std::span<const std::uint8_t> bytes(data, size);
    // The check alone must accept what decodes (it raises what decoding raises).
    quillmate::CheckPalmBitmap(bytes);
    quillmate::PicturePtr picture = quillmate::DecodePalmBitmap(bytes).picture;
    if (picture && picture->Width() > 0 && picture->Height() > 0) {
      (void)picture->At(picture->Width() - 1, picture->Height() - 1);
    }
  } catch (const quillmate::QmError&) {
  }
  return 0;
}
