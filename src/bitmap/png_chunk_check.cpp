/*
 * Walks the chunks of a PNG by their announced lengths, without looking at their data or
 * checksums, until an oversized IDAT, IEND or the end of the bytes.
 */
#include "bitmap/png_chunk_check.h"

#include <cstddef>
#include <cstdint>

#include "util/byte_order.h"

namespace quillmate {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kChunkHeaderSize = 8;  // length, type
constexpr std::size_t kChunkCrcSize = 4;

}  // namespace

bool PngDataChunkLongerThanFile(std::string_view bytes) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return false;
  std::size_t p = kSignature.size();
  while (p + kChunkHeaderSize <= bytes.size()) {
    // Held in 64 bits so that adding the checksum size to 0xFFFFFFFF cannot wrap.
    const std::uint64_t length = ReadBigEndianU32(ByteSpan(bytes), p);
    const std::string_view type = bytes.substr(p + 4, 4);
    p += kChunkHeaderSize;
    const std::uint64_t remaining = bytes.size() - p;
    if (type == "IDAT" && length > remaining) return true;
    // Stopping here keeps `p` within the bytes.
    if (type == "IEND" || length + kChunkCrcSize > remaining) return false;
    p += static_cast<std::size_t>(length) + kChunkCrcSize;
  }
  return false;
}

}  // namespace quillmate
