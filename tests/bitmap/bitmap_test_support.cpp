/*
 * Builds inputs and reads results for the bitmap tests. One letter table serves both directions:
 * PictureFromRows turns letters into pixels and RowsOf turns pixels back, so expected pictures can
 * be written as text. PalmBitmap writes raw bitmap bytes, and ExpectCheckAndDecodeRefuse feeds
 * bytes that must fail to the decoder and to its check. ParsePnm reads PNM bytes into RGB pixels,
 * and ToPpm writes a picture out as such bytes.
 */
#include "bitmap/bitmap_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "bitmap/palm_bitmap.h"

namespace quillmate::testing {

namespace {

struct Letter {
  char letter;
  Rgb colour;
};

// Colours must stay distinct: RowsOf takes the first match, so a second letter for the same colour
// would never be shown.
constexpr Letter kLetters[] = {
    {'.', {255, 255, 255}}, {'#', {0, 0, 0}},       {'R', {255, 0, 0}},  {'G', {0, 255, 0}},
    {'B', {0, 0, 255}},     {'S', {192, 192, 192}}, {'1', {1, 1, 1}},    {'g', {119, 119, 119}},
    {'o', {204, 102, 51}},  {'l', {170, 170, 170}}, {'d', {85, 85, 85}},
};

}  // namespace

Rgb ColourOf(char letter) {
  for (const Letter& l : kLetters) {
    if (l.letter == letter) return l.colour;
  }
  // ADD_FAILURE marks the test as failed without leaving the function, so a value must still be
  // returned.
  ADD_FAILURE() << "no colour for letter '" << letter << "'";
  return {};
}

PicturePtr PictureFromRows(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  // The first row sets the width. at() throws when a later row is shorter, instead of reading past
  // its end.
  return PictureFrom(width, height, [&](int x, int y) { return ColourOf(rows[y].at(x)); });
}

std::vector<std::string> RowsOf(const Picture& pic) {
  std::vector<std::string> rows;
  for (int y = 0; y < pic.Height(); ++y) {
    std::string row;
    for (int x = 0; x < pic.Width(); ++x) {
      char letter = '?';
      for (const Letter& l : kLetters) {
        if (l.colour == pic.At(x, y)) {
          letter = l.letter;
          break;
        }
      }
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::uint8_t> PalmBitmap(std::int16_t width, std::int16_t height,
                                     std::int16_t row_bytes, std::uint8_t pixel_size,
                                     std::vector<std::uint8_t> pixels) {
  std::vector<std::uint8_t> bytes(16 + pixels.size(), 0);
  // Writes the high byte first; the cast to unsigned keeps the bit pattern of negative values, so
  // -2 becomes 0xFF 0xFE.
  auto put16 = [&](std::size_t at, std::int16_t v) {
    bytes[at] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
  };
  put16(0, width);
  put16(2, height);
  put16(4, row_bytes);
  bytes[8] = pixel_size;
  bytes[9] = 1;  // version
  // The pixel bytes are copied whatever the header fields say, which lets tests build bitmaps with
  // too few or too many bytes.
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + 16);
  return bytes;
}

void ExpectCheckAndDecodeRefuse(std::span<const std::uint8_t> bytes,
                                const std::function<void(const QmError&, bool)>& expect) {
  // The check alone raises what decoding raises.
  for (const bool check_only : {false, true}) {
    try {
      if (check_only) {
        CheckPalmBitmap(bytes);
      } else {
        DecodePalmBitmap(bytes);
      }
      ADD_FAILURE() << "no error" << (check_only ? " from the check" : "");
    } catch (const UndecodableBitmap& e) {
      // UndecodableBitmap must be caught before QmError, its base class, or the flag would be
      // false for both.
      expect(e, true);
    } catch (const QmError& e) {
      expect(e, false);
    }
  }
}

// A file that cannot be opened gives an empty string and no error.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

PnmImage ParsePnm(const std::string& bytes) {
  PnmImage image;
  std::size_t pos = 0;
  auto skip_space = [&] {
    while (pos < bytes.size()) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      } else if (std::isspace(static_cast<unsigned char>(bytes[pos]))) {
        ++pos;
      } else {
        break;
      }
    }
  };
  auto number = [&] {
    skip_space();
    int value = 0;
    while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
      value = value * 10 + (bytes[pos++] - '0');
    }
    return value;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') {
    ADD_FAILURE() << "not a PNM image (" << bytes.size() << " bytes)";
    return image;
  }
  const char kind = bytes[1];
  pos = 2;
  image.width = number();
  image.height = number();
  // P1 and P4 have no maximum value in their header, so reading one would consume pixel data.
  const int maxval = (kind == '1' || kind == '4') ? 1 : number();
  const bool plain = kind <= '3';
  // Further bytes that look like white space or '#' may be pixel data, so skip_space must not run
  // here.
  if (!plain) ++pos;  // the single white space before the raster
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  // With a maximum of 15, sample 7 becomes 7 * 255 / 15 = 119.
  auto scale = [&](int v) { return static_cast<std::uint8_t>(v * 255 / maxval); };
  auto sample = [&]() -> int {
    if (plain) return number();
    if (pos >= bytes.size()) return 0;
    return static_cast<unsigned char>(bytes[pos++]);
  };
  // P4 rows start on a whole byte: width 10 takes 2 bytes, and pixel 9 is bit 7 - 9 % 8 = 6 of the
  // second. Bits beyond the data read as white.
  if (kind == '4') {
    const std::size_t row_bytes = (static_cast<std::size_t>(image.width) + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::size_t at = pos + y * row_bytes + x / 8;
        const bool black = at < bytes.size() && (bytes[at] >> (7 - x % 8)) & 1;
        image.pixels.push_back(black ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
      }
    }
    return image;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (kind == '1') {
      const int bit = number();
      image.pixels.push_back(bit ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
    } else if (kind == '2' || kind == '5') {
      const std::uint8_t v = scale(sample());
      image.pixels.push_back({v, v, v});
    } else {
      // Each sample() call moves pos, so red, green and blue must be read in this order.
      const std::uint8_t r = scale(sample());
      const std::uint8_t g = scale(sample());
      const std::uint8_t b = scale(sample());
      image.pixels.push_back({r, g, b});
    }
  }
  return image;
}

std::string ToPpm(const Picture& pic) {
  std::string out =
      "P6\n" + std::to_string(pic.Width()) + " " + std::to_string(pic.Height()) + "\n255\n";
  // Appending by length keeps zero bytes, which black pixels are made of.
  out.append(reinterpret_cast<const char*>(pic.Pixels().data()), pic.Pixels().size());
  return out;
}

}  // namespace quillmate::testing
