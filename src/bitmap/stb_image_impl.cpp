// The one compiled copy of stb_image, limited to the formats the program reads with it and
// to decoding from memory (files are read by our own file service).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_BMP
#ifndef QM_HAVE_SYSTEM_DECODERS  // else libpng and libjpeg-turbo read PNG and JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#endif
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_ONLY_PNM
#define STBI_MAX_DIMENSIONS (1 << 24)
// Zeroed allocations: a PNM file cut short leaves pixels stb_image never fills, which
// would otherwise carry whatever the memory held.
#include <cstdlib>
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
// stb_image copies zero bytes to a null buffer for an empty first PNG data chunk; harmless,
// but undefined for memcpy. Copies of nothing are skipped in this file only.
#include <cstring>
namespace {
inline void* CopyUnlessEmpty(void* to, const void* from, std::size_t count) {
  return count == 0 ? to : std::memcpy(to, from, count);
}
}  // namespace
#define memcpy CopyUnlessEmpty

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
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
