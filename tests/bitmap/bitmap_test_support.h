// Small helpers shared by the bitmap tests: pictures drawn from letters, Palm bitmap bytes,
// and a reader for netpbm's output.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"
#include "util/error.h"
#include "util/picture.h"

namespace quillmate::testing {

// Colours by letter: '.' white, '#' black, 'R' red, 'G' green, 'B' blue, 'S' silver
// (192, 192, 192), '1' (1, 1, 1), 'g' grey (119, 119, 119), 'o' orange (204, 102, 51),
// 'l' light grey (170, 170, 170), 'd' dark grey (85, 85, 85).
Rgb ColourOf(char letter);
// A picture from rows of letters, top row first; all rows have the same length.
PicturePtr PictureFromRows(const std::vector<std::string>& rows);
// The picture's pixels as rows of letters; a colour without a letter shows as '?'.
std::vector<std::string> RowsOf(const Picture& pic);
// A picture with every pixel set by f(x, y).
template <typename F>
PicturePtr PictureFrom(int width, int height, F f) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = f(x, y);
      rgb.insert(rgb.end(), {c.red, c.green, c.blue});
    }
  }
  return std::make_shared<const Picture>(width, height, std::move(rgb));
}

// Both the check and the decoding of `bytes` must raise; the error each raises is handed to
// `expect` (UndecodableBitmap as itself). The checks run under the caller's trace.
void ExpectCheckAndDecodeRefuse(std::span<const std::uint8_t> bytes,
                                const std::function<void(const QmError&, bool)>& expect);

// A Palm bitmap: the 16-byte header (version 1, other fields 0) and the given pixel bytes.
std::vector<std::uint8_t> PalmBitmap(std::int16_t width, std::int16_t height,
                                     std::int16_t row_bytes, std::uint8_t pixel_size,
                                     std::vector<std::uint8_t> pixels);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// A PNM image (P1..P6) as RGB pixels; bitmaps map 1 to black, grey levels scale to 255.
struct PnmImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Parses PNM bytes; fails the current test (and returns an empty image) when they are no PNM.
PnmImage ParsePnm(const std::string& bytes);
// The picture as a binary PPM (P6).
std::string ToPpm(const Picture& pic);

}  // namespace quillmate::testing
