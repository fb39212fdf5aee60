// The pixel rows of one Palm bitmap, unpacked from how they are stored: as they are, or
// compressed by scan line, RLE or PackBits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bitmap/palm_bitmap_family.h"

namespace quillmate {

class PalmBitmapRows {
 public:
  // Checks that the stored data can hold the rows (error 9 when too short), so that no
  // picture is allocated for a few bytes.
  PalmBitmapRows(std::span<const std::uint8_t> bytes, const PalmBitmapHeader& bitmap);

  // The next row, `row_bytes` long, valid until the next call. Raises error 9 when the data
  // ends inside it, error 5 when a run does not fit it.
  std::span<const std::uint8_t> Next();

 private:
  std::uint8_t Byte();
  std::span<const std::uint8_t> Take(std::size_t count);
  void ScanLineRow();
  void RleRow();
  void PackBitsRow(std::size_t unit);
  [[noreturn]] void RunTooLong() const;

  std::span<const std::uint8_t> data_;  // this bitmap's data, to its end
  std::size_t position_ = 0;
  std::size_t row_bytes_;
  bool compressed_;
  std::uint8_t compression_;
  int pixel_size_;
  std::vector<std::uint8_t> row_;  // the unpacked row; scan lines build on the one above
};

}  // namespace quillmate
