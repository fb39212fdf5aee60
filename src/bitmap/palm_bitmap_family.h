// The headers of a Palm bitmap family (one bitmap per pixel size and density, chained by
// their next-bitmap offsets) and the choice of the bitmap the decoder draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quillmate {

// One bitmap of a family as its header describes it, every offset inside the bytes.
struct PalmBitmapHeader {
  std::size_t start = 0;  // its header's offset
  std::size_t end = 0;    // the next bitmap's offset, or the end of the bytes
  int width = 0;
  int height = 0;
  int row_bytes = 0;
  int pixel_size = 1;  // a stored 0 (version 0) reads as 1
  int version = 0;
  int density = 0;  // version 3 only; 72 (low density) for the older versions
  bool compressed = false;
  std::uint8_t compression = 0;  // meaningful when compressed
  bool has_transparency = false;
  // The transparent index, or for 16-bit pixels the transparent 5-6-5 value.
  std::uint32_t transparent = 0;
  std::size_t color_table = 0;  // the colour table's offset, 0 when it has none
  std::size_t color_count = 0;  // its entries
  std::size_t data = 0;         // where the pixel data (past any compressed size) begins
  std::string undecodable;      // why the decoder cannot draw it; empty when it can
};

// The bitmap of the family in `bytes` that the decoder draws: of those it can draw, the
// one of the most bits per pixel, then of the highest density, then the first. Raises error
// 9 (too short) or 5 (invalid sizes, offsets and counts) when a header is damaged, and
// UndecodableBitmap (palm_bitmap.h) when it can draw none of the family.
PalmBitmapHeader ChoosePalmBitmap(std::span<const std::uint8_t> bytes);

}  // namespace quillmate
