#include "bitmap/jpeg_huffman_check.h"

#include <cstddef>
#include <cstdint>

#include "util/byte_order.h"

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

// What reading one DHT segment the way stb_image reads it finds, from `p` just after the
// segment's length. stb_image takes each table's 16 counts and symbols from the data
// whatever the segment's length says (zeros past the end), and fails when the tables do
// not fill the length exactly or a table's class or id is out of range.
enum class TablesRead { kFine, kOversized, kRefused };

TablesRead ReadHuffmanTables(std::string_view bytes, std::size_t p, std::size_t length) {
  const auto get = [&bytes](std::size_t i) { return i < bytes.size() ? At(bytes, i) : 0; };
  std::int64_t left = static_cast<std::int64_t>(length) - 2;
  while (left > 0) {
    const std::uint8_t class_and_id = get(p++);
    if ((class_and_id >> 4) > 1 || (class_and_id & 15) > 3) return TablesRead::kRefused;
    std::size_t symbols = 0;
    for (std::size_t i = 0; i < kCodeLengths; ++i) symbols += get(p++);
    if (symbols > kMaxSymbols) return TablesRead::kOversized;
    p += symbols;
    left -= static_cast<std::int64_t>(1 + kCodeLengths + symbols);
  }
  return left == 0 ? TablesRead::kFine : TablesRead::kRefused;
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
  // stb_image takes any number of fill bytes FF before the start-of-image marker.
  std::size_t p = 0;
  if (bytes.empty() || At(bytes, 0) != kMarkerStart) return false;
  while (p < bytes.size() && At(bytes, p) == kMarkerStart) ++p;
  if (p >= bytes.size() || At(bytes, p) != kStartOfImage) return false;
  ++p;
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
    const std::size_t length = ReadBigEndianU16(ByteSpan(bytes), p);
    if (length < 2) {
      p += 2;
      continue;
    }
    const std::size_t end = p + length < bytes.size() ? p + length : bytes.size();
    if (marker == kHuffmanTables) {
      const TablesRead read = ReadHuffmanTables(bytes, p + 2, length);
      if (read == TablesRead::kOversized) return true;
      if (read == TablesRead::kRefused) return false;  // stb_image stops here itself
    }
    p = marker == kStartOfScan ? SkipEntropyData(bytes, end) : end;
  }
  return false;
}

}  // namespace quillmate
