// PNG encoding through stb_image_write, kept in one file of its own.
#pragma once

#include <cstdint>
#include <string>

namespace quillmate {

// Appends to `out` a PNG of `width` x `height` RGB pixels (three bytes each, rows top
// down); false when the picture is too large to encode.
bool WritePngToString(int width, int height, const std::uint8_t* rgb, std::string& out);

}  // namespace quillmate
