// JPEG pictures through libjpeg-turbo, which distributions keep patched and secure.
#pragma once

#include <string>
#include <string_view>

#include "util/picture.h"

namespace quillmate {

// Whether `bytes` start with a JPEG start-of-image marker.
bool IsJpegFile(std::string_view bytes);

// The picture in JPEG `bytes` (grey or colour). A damaged file, one in a colour space
// that has no RGB form (CMYK), or one larger than kMaxPicturePixels is error 481 naming
// `name`; the size is checked before any pixel memory is allocated.
PicturePtr DecodeJpegFile(std::string_view bytes, const std::string& name);

}  // namespace quillmate
