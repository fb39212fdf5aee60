/*
 * Gives decoders a common way to refuse a file, by raising error 481 with its name and the reason.
 */
#include "bitmap/picture_decoding.h"

#include "util/picture.h"
#include "bitmap/picture_file.h"
#include "util/error.h"

namespace quillmate {

void RaiseInvalidPicture(const std::string& name, const std::string& why) {
  Raise(kInvalidPictureError, "Invalid picture: \"" + name + "\" " + why);
}

void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& name) {
  if (width <= 0 || height <= 0) {
    RaiseInvalidPicture(name, "is " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels, which is no picture");
  }
  // The 64-bit product keeps huge sizes from slipping through: 65536 x 65536 gives 4294967296
  // here, but would wrap to 0 in 32 bits.
  if (width * height > kMaxPicturePixels) {
    RaiseInvalidPicture(name, "is " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels; pictures of more than 16 million pixels are refused");
  }
}

}  // namespace quillmate
