// Picture file bytes of any kind must give a picture within the size limit or raise the
// numbered "Invalid picture" error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bitmap/picture_file.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate;
  try {
    const PicturePtr picture =
        DecodePictureFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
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
