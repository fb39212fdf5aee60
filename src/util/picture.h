// An immutable RGB image, shared by pointer between fields, records and the bitmap worker.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quillmate {

// The largest picture the program makes or loads: 16 million pixels (4096 x 4096), 48 MiB of
// RGB. Larger sizes in a file or a bitmap header are refused before anything is allocated.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Picture {
 public:
  // `rgb` holds width * height pixels, three bytes each (red, green, blue), top row first.
  Picture(int width, int height, std::vector<std::uint8_t> rgb);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return rgb_; }
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgb_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace quillmate
