/*
 * Keeps the surface's size and its RGB bytes, three per pixel, in step, since pixel access checks
 * only the size before indexing the bytes.
 */
#include "bitmap/pixel_surface.h"

#include <memory>
#include <string>

#include "util/error.h"

namespace quillmate {

void PixelSurface::Cls() {
  for (std::size_t i = 0; i + 2 < rgb_.size(); i += 3) {
    rgb_[i] = back_color_.red;
    rgb_[i + 1] = back_color_.green;
    rgb_[i + 2] = back_color_.blue;
  }
}

void PixelSurface::SetSize(int width, int height) {
  if (width < 0 || height < 0) {
    Raise(err::kInvalidCall, "Invalid picture size " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
  }
  // Widened before multiplying, so that two large ints cannot overflow and pass the test.
  if (static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
    Raise(err::kInvalidCall, "A picture of " + std::to_string(width) + " x " +
                                 std::to_string(height) +
                                 " pixels is larger than the 16 million pixels allowed");
  }
  width_ = width;
  height_ = height;
  rgb_.assign(static_cast<std::size_t>(width) * height * 3, 0);
  Cls();
}

// Copies the pixels, leaving `pic` untouched; the background colour stays as set for a later Cls
// or SetSize.
void PixelSurface::PlacePicture(const Picture& pic) {
  width_ = pic.Width();
  height_ = pic.Height();
  rgb_ = pic.Pixels();
}

PicturePtr PixelSurface::Image() const {
  return std::make_shared<const Picture>(width_, height_, rgb_);
}

}  // namespace quillmate
