// PNG pictures through libpng, which distributions keep patched and secure.
#pragma once

#include <string>
#include <string_view>

#include "util/picture.h"

namespace quillmate {

// Whether `bytes` start with the PNG signature.
bool IsPngFile(std::string_view bytes);

// The picture in PNG `bytes`, transparency laid over white. A damaged file, or one larger
// than kMaxPicturePixels, is error 481 naming `name`; the size is checked before any pixel
// memory is allocated.
PicturePtr DecodePngFile(std::string_view bytes, const std::string& name);

}  // namespace quillmate
