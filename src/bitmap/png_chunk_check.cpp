#include "bitmap/png_chunk_check.h"

#include <cstddef>
#include <cstdint>

namespace quillmate {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kChunkHeaderSize = 8;  // length, type
constexpr std::size_t kChunkCrcSize = 4;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

}  // namespace

bool PngDataChunkLongerThanFile(std::string_view bytes) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return false;
  std::size_t p = kSignature.size();
  while (p + kChunkHeaderSize <= bytes.size()) {
    const std::uint64_t length = BigEndian32(bytes, p);
    const std::string_view type = bytes.substr(p + 4, 4);
    p += kChunkHeaderSize;
    const std::uint64_t remaining = bytes.size() - p;
    if (type == "IDAT" && length > remaining) return true;
    if (type == "IEND" || length + kChunkCrcSize > remaining) return false;
    p += static_cast<std::size_t>(length) + kChunkCrcSize;
  }
  return false;
}

}  // namespace quillmate
