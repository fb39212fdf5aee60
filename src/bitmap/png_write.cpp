/*
 * Compiles the stb_image_write implementation into this one source, without its file output, and
 * uses it to encode RGB pixels as a PNG in a string.
 */
#include "bitmap/png_write.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace quillmate {
namespace {

// Receives encoded bytes through the callback; `context` is the output string, and appending keeps
// what it already holds.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

bool WritePngToString(int width, int height, const std::uint8_t* rgb, std::string& out) {
  // stb_image_write counts the row stride in an int.
  if (width < 1 || height < 1 || width > (1 << 24) / 3) return false;
  return stbi_write_png_to_func(AppendBytes, &out, width, height, 3, rgb, width * 3) != 0;
}

}  // namespace quillmate
