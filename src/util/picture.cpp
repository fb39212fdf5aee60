/*
 * Builds a picture from its size and pixel bytes, taking over the byte vector.
 */
#include "util/picture.h"

#include <utility>

#include "util/error.h"

namespace quillmate {

Picture::Picture(int width, int height, std::vector<std::uint8_t> rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {
  // Negative sizes are refused before the casts could make them huge; 2 by 3 pixels need 18 bytes.
  if (width < 0 || height < 0 ||
      rgb_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    Raise(err::kInvalidCall, "Picture pixels do not match its size");
  }
}

}  // namespace quillmate
