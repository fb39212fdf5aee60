// A check run on PNM bytes before stb_image sees them: stb_image 2.27 reads the header's
// width, height and maximum value into an int without an overflow check (undefined
// behaviour, and a wrapped size). No picture we can read has a number that large.
#pragma once

#include <string_view>

namespace quillmate {

// True when the bytes begin like a binary PNM picture (P5 or P6) and its width, height or
// maximum value, read the way stb_image reads them, exceeds the int range.
bool PnmHeaderNumberOverflows(std::string_view bytes);

}  // namespace quillmate
