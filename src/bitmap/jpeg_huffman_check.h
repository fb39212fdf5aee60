// A check run on JPEG bytes before stb_image sees them. stb_image 2.27 trusts the symbol
// counts of a Huffman table (DHT segment) and writes past its 257-entry size table when
// they add up to more than 256, which no valid JPEG does.
#pragma once

#include <string_view>

namespace quillmate {

// True when the bytes begin like a JPEG (FF D8, with any fill bytes FF before D8) and one of its
// Huffman tables, read as stb_image reads them (counts taken from the data even past a short
// segment's end), announces more than 256 symbols. Marker walking follows stb_image: bytes between
// segments are skipped up to the next FF, fill bytes FF are skipped, entropy-coded data runs to the
// next FF followed by neither 00 nor a restart.
bool JpegHasOversizedHuffmanTable(std::string_view bytes);

}  // namespace quillmate
