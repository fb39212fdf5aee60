#include "bitmap/png_decode.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <string>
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

void FinishRead(png_image& image, void* pixels, const std::string& name) {
  if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
    RaiseInvalidPicture(name, std::string("is a damaged PNG picture (") + image.message + ")");
  }
}

// A picture of 16 bits per sample, as its stored values: asked for 8-bit colours, libpng
// would take the samples for linear light and brighten them to sRGB. Its 16-bit linear
// form holds the stored values, premultiplied by alpha, so laying a pixel over white is
// adding the white that shows through.
void ReadDeepPixels(png_image& image, const std::string& name, std::vector<std::uint8_t>& rgb) {
  image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  const std::size_t pixels = rgb.size() / 3;
  std::vector<png_uint_16> rgba(pixels * 4);
  FinishRead(image, rgba.data(), name);
  for (std::size_t i = 0; i < pixels; ++i) {
    const png_uint_16* p = &rgba[4 * i];
    const unsigned white = 65535u - p[3];
    for (std::size_t c = 0; c < 3; ++c) {
      rgb[3 * i + c] = static_cast<std::uint8_t>(((p[c] + white) * 255u + 32767u) / 65535u);
    }
  }
}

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
  const std::size_t pixels = static_cast<std::size_t>(png.image.width) * png.image.height;
  std::vector<std::uint8_t> rgb(pixels * 3);
  if ((png.image.format & PNG_FORMAT_FLAG_LINEAR) != 0) {
    ReadDeepPixels(png.image, name, rgb);
  } else {
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(pixels * 4);
    FinishRead(png.image, rgba.data(), name);
    for (std::size_t i = 0; i < pixels; ++i) {
      const png_byte* p = &rgba[4 * i];
      rgb[3 * i] = OverWhite(p[0], p[3]);
      rgb[3 * i + 1] = OverWhite(p[1], p[3]);
      rgb[3 * i + 2] = OverWhite(p[2], p[3]);
    }
  }
  return std::make_shared<const Picture>(static_cast<int>(png.image.width),
                                         static_cast<int>(png.image.height), std::move(rgb));
}

}  // namespace quillmate
