#include "bitmap/png_decode.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bitmap/picture_decoding.h"

namespace quillmate {

namespace {

// Frees libpng's state for the image, whether or not reading finished.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

bool IsPngFile(std::string_view bytes) {
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

PicturePtr DecodePngFile(std::string_view bytes, const std::string& name) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    RaiseInvalidPicture(name, std::string("is a damaged PNG picture (") + png.image.message + ")");
  }
  CheckPictureSize(png.image.width, png.image.height, name);
  png.image.format = PNG_FORMAT_RGBA;
  const std::size_t pixels = static_cast<std::size_t>(png.image.width) * png.image.height;
  std::vector<png_byte> rgba(pixels * 4);
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), 0, nullptr)) {
    RaiseInvalidPicture(name, std::string("is a damaged PNG picture (") + png.image.message + ")");
  }
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    const png_byte* p = &rgba[4 * i];
    rgb[3 * i] = OverWhite(p[0], p[3]);
    rgb[3 * i + 1] = OverWhite(p[1], p[3]);
    rgb[3 * i + 2] = OverWhite(p[2], p[3]);
  }
  return std::make_shared<const Picture>(static_cast<int>(png.image.width),
                                         static_cast<int>(png.image.height), std::move(rgb));
}

}  // namespace quillmate
