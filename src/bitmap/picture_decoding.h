// What every picture file decoder shares: its one kind of error, the size check made
// before pixel memory is allocated, and how transparency is laid over white.
#pragma once

#include <cstdint>
#include <string>

namespace quillmate {

// Error 481 (kInvalidPictureError): "Invalid picture: "<name>" <why>".
[[noreturn]] void RaiseInvalidPicture(const std::string& name, const std::string& why);

// Refuses a picture of no pixels or of more than kMaxPicturePixels.
void CheckPictureSize(std::int64_t width, std::int64_t height, const std::string& name);

// A pixel of the given opacity laid over white, the colour of the bitmap worker's surface.
inline std::uint8_t OverWhite(unsigned value, unsigned alpha) {
  return static_cast<std::uint8_t>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

}  // namespace quillmate
