// Picture file bytes of any kind must give a picture within the size limit or raise the
// numbered "Invalid picture" error.
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bitmap/jpeg_huffman_check.h"
#include "bitmap/picture_file.h"
#include "bitmap/png_chunk_check.h"
#include "bitmap/pnm_header_check.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate;
  // A few header bytes can legally ask for millions of pixels, which costs seconds under
  // the sanitizers; the unit tests decode the largest allowed size. Keep to the parsing.
  int width = 0;
  int height = 0;
  int channels = 0;
  // (stb_image may only see what the program's own checks let through.)
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && size < (1u << 30) && !JpegHasOversizedHuffmanTable(bytes) &&
      !PngDataChunkLongerThanFile(bytes) && !PnmHeaderNumberOverflows(bytes) &&
      stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
      static_cast<std::int64_t>(width) * height > (1 << 20)) {
    return 0;
  }
  try {
    const PicturePtr picture = DecodePictureFile(bytes, "fuzz");
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) std::abort();
    if (static_cast<std::int64_t>(picture->Width()) * picture->Height() > kMaxPicturePixels) {
      std::abort();
    }
    if (picture->Pixels().size() != static_cast<std::size_t>(picture->Width()) *
                                        static_cast<std::size_t>(picture->Height()) * 3) {
      std::abort();
    }
  } catch (const QmError& e) {
    if (e.Number() != kInvalidPictureError) std::abort();
  }
  return 0;
}
