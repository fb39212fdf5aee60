// Unpacking the pixel rows of a Palm bitmap.
#include "bitmap/palm_bitmap_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bitmap/palm_bitmap_layout.h"
#include "util/error.h"

namespace quillmate {

PalmBitmapRows::PalmBitmapRows(std::span<const std::uint8_t> bytes, const PalmBitmapHeader& bitmap)
    : data_(bytes.subspan(bitmap.data, bitmap.end - bitmap.data)),
      row_bytes_(static_cast<std::size_t>(bitmap.row_bytes)),
      compressed_(bitmap.compressed),
      compression_(bitmap.compression),
      pixel_size_(bitmap.pixel_size) {
  const auto height = static_cast<std::int64_t>(bitmap.height);
  const auto row_bytes = static_cast<std::int64_t>(row_bytes_);
  // Stored rows take their full length; every compression takes at least a byte for each
  // 256 bytes of a row.
  const std::int64_t needed = compressed_ ? height * ((row_bytes + 255) / 256) : height * row_bytes;
  if (needed > static_cast<std::int64_t>(data_.size())) {
    const std::int64_t total = static_cast<std::int64_t>(bitmap.data) + needed;
    Raise(err::kSubscript, "Palm bitmap truncated: " + std::to_string(bitmap.width) + " x " +
                               std::to_string(bitmap.height) + " pixels with " +
                               std::to_string(row_bytes) + " bytes per row need " +
                               (compressed_ ? "at least " : "") + std::to_string(total) +
                               " bytes, but only " + std::to_string(bitmap.end) + " are there");
  }
  if (compressed_) row_.assign(row_bytes_, 0);
}

std::uint8_t PalmBitmapRows::Byte() {
  if (position_ >= data_.size()) {
    Raise(err::kSubscript, "Palm bitmap truncated: its compressed rows end early");
  }
  return data_[position_++];
}

std::span<const std::uint8_t> PalmBitmapRows::Take(std::size_t count) {
  if (count > data_.size() - position_) {
    Raise(err::kSubscript, "Palm bitmap truncated: its compressed rows end early");
  }
  const auto taken = data_.subspan(position_, count);
  position_ += count;
  return taken;
}

void PalmBitmapRows::RunTooLong() const {
  Raise(err::kInvalidCall, "Palm bitmap damaged: a compressed run goes past the end of its " +
                               std::to_string(row_bytes_) + "-byte row");
}

// Groups of 8 bytes, each led by a byte whose bits, highest first, mark the bytes that
// differ from the row above and follow; the others repeat the row above (zeros above
// the first row).
void PalmBitmapRows::ScanLineRow() {
  for (std::size_t group = 0; group < row_bytes_; group += 8) {
    const unsigned marks = Byte();
    const std::size_t count = std::min<std::size_t>(8, row_bytes_ - group);
    for (std::size_t k = 0; k < count; ++k) {
      if ((marks & (0x80u >> k)) != 0) row_[group + k] = Byte();
    }
  }
}

// Pairs of a count (1 to 255) and the byte repeated that many times.
void PalmBitmapRows::RleRow() {
  for (std::size_t filled = 0; filled < row_bytes_;) {
    const std::size_t count = Byte();
    const std::uint8_t value = Byte();
    if (count == 0) Raise(err::kInvalidCall, "Palm bitmap damaged: an RLE run of 0 bytes");
    if (count > row_bytes_ - filled) RunTooLong();
    std::memset(&row_[filled], value, count);
    filled += count;
  }
}

// A signed count n: n >= 0 copies the n + 1 units that follow, -127 <= n <= -1 repeats the
// unit that follows 1 - n times, -128 is no run at all. A unit is a byte, or at 16 bits per
// pixel a 2-byte pixel.
void PalmBitmapRows::PackBitsRow(std::size_t unit) {
  for (std::size_t filled = 0; filled < row_bytes_;) {
    const auto n = static_cast<std::int8_t>(Byte());
    if (n == -128) continue;
    const std::size_t units = n >= 0 ? std::size_t(n) + 1 : std::size_t(1 - n);
    const std::size_t length = units * unit;
    if (length > row_bytes_ - filled) RunTooLong();
    if (n >= 0) {
      const auto literal = Take(length);
      std::memcpy(&row_[filled], literal.data(), length);
    } else {
      const auto value = Take(unit);
      for (std::size_t k = 0; k < length; k += unit) {
        std::memcpy(&row_[filled + k], value.data(), unit);
      }
    }
    filled += length;
  }
}

std::span<const std::uint8_t> PalmBitmapRows::Next() {
  if (!compressed_) return Take(row_bytes_);
  switch (compression_) {
    case kPalmScanLineCompression:
      ScanLineRow();
      break;
    case kPalmRleCompression:
      RleRow();
      break;
    default:
      PackBitsRow(pixel_size_ == 16 ? 2 : 1);
      break;
  }
  return row_;
}

}  // namespace quillmate
