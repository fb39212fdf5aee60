#include "bitmap/jpeg_huffman_check.h"

#include <cstddef>
#include <cstdint>

namespace quillmate {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::size_t kMaxSymbols = 256;
constexpr std::size_t kCodeLengths = 16;

std::uint8_t At(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

bool IsRestart(std::uint8_t marker) {
  return marker >= 0xD0 && marker <= 0xD7;
}

// The tables of one DHT segment's payload: class and id byte, 16 counts, the symbols.
bool SegmentHasOversizedTable(std::string_view payload) {
  std::size_t p = 0;
  while (p < payload.size()) {
    ++p;  // class and id
    std::size_t symbols = 0;
    for (std::size_t i = 0; i < kCodeLengths; ++i) {
      // A table cut by the segment's end reads zeros, as stb_image's reader gives at the
      // end of the data.
      symbols += p + i < payload.size() ? At(payload, p + i) : 0;
    }
    if (symbols > kMaxSymbols) return true;
    p += kCodeLengths + symbols;
  }
  return false;
}

// Position after entropy-coded data starting at `p`: the FF of the next marker.
std::size_t SkipEntropyData(std::string_view bytes, std::size_t p) {
  while (p + 1 < bytes.size()) {
    if (At(bytes, p) == kMarkerStart && At(bytes, p + 1) != 0 && !IsRestart(At(bytes, p + 1))) {
      return p;
    }
    ++p;
  }
  return bytes.size();
}

}  // namespace

bool JpegHasOversizedHuffmanTable(std::string_view bytes) {
  if (bytes.size() < 2 || At(bytes, 0) != kMarkerStart || At(bytes, 1) != kStartOfImage) {
    return false;
  }
  std::size_t p = 2;
  while (p < bytes.size()) {
    if (At(bytes, p) != kMarkerStart) {
      ++p;
      continue;
    }
    while (p < bytes.size() && At(bytes, p) == kMarkerStart) ++p;
    if (p >= bytes.size()) break;
    const std::uint8_t marker = At(bytes, p++);
    if (marker == kEndOfImage) break;
    if (marker == 0 || marker == 0x01 || marker == kStartOfImage || IsRestart(marker)) continue;
    if (p + 2 > bytes.size()) break;
    const std::size_t length = (std::size_t{At(bytes, p)} << 8) | At(bytes, p + 1);
    if (length < 2) {
      p += 2;
      continue;
    }
    const std::size_t end = p + length < bytes.size() ? p + length : bytes.size();
    if (marker == kHuffmanTables && SegmentHasOversizedTable(bytes.substr(p + 2, end - (p + 2)))) {
      return true;
    }
    p = marker == kStartOfScan ? SkipEntropyData(bytes, end) : end;
  }
  return false;
}

}  // namespace quillmate
