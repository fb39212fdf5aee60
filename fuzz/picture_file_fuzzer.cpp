// Picture file bytes of any kind must give a picture within the size limit or raise the
// numbered "Invalid picture" error.
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bitmap/picture_file.h"
#include "bitmap/pnm_header_check.h"
#ifndef QM_HAVE_SYSTEM_DECODERS
#include "bitmap/jpeg_huffman_check.h"
#include "bitmap/png_chunk_check.h"
#endif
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
#ifdef QM_HAVE_SYSTEM_DECODERS
  const bool checked = true;  // PNG and JPEG go to libpng and libjpeg-turbo
  // A PNG's size sits in its first chunk (bytes 16 to 23, big-endian).
  if (size >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") {
    const auto at = [&](std::size_t i) { return std::uint32_t{data[i]}; };
    const std::uint32_t w = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
    const std::uint32_t h = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
    if (std::uint64_t{w} * h > (1u << 20)) return 0;
  }
#else
  const bool checked = !JpegHasOversizedHuffmanTable(bytes) && !PngDataChunkLongerThanFile(bytes);
#endif
  if (size > 0 && size < (1u << 30) && checked && !PnmHeaderNumberOverflows(bytes) &&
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
