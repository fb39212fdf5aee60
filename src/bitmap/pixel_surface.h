// The bitmap worker's drawing surface: an in-memory RGB image that pixels are set on and
// read from, and that pictures are placed on and taken from.
#pragma once

#include <cstdint>
#include <vector>

#include "util/picture.h"

namespace quillmate {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

class PixelSurface {
 public:
  void SetBackColor(Rgb color) { back_color_ = color; }
  // Clears the whole surface to the background colour.
  void Cls();
  // Resizes the surface and clears it to the background colour. Error 5 for a negative
  // size or one above kMaxPicturePixels, before anything is allocated.
  void SetSize(int width, int height);
  // Sets one pixel; a pixel outside the surface is ignored.
  void PSet(int x, int y, Rgb color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    p[0] = color.red;
    p[1] = color.green;
    p[2] = color.blue;
  }
  // The surface takes the picture's size and pixels.
  void PlacePicture(const Picture& pic);

  int ScaleWidth() const { return width_; }
  int ScaleHeight() const { return height_; }
  // One pixel's colour; a pixel outside the surface reads as white.
  Rgb Point(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
    const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // The current image as a new picture that later drawing does not change.
  PicturePtr Image() const;

 private:
  int width_ = 0;
  int height_ = 0;
  Rgb back_color_ = kWhite;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace quillmate
