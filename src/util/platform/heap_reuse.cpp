#include "util/platform/heap_reuse.h"

// Any C library header says which library this is.
#include <cstddef>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillmate {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  constexpr int kKeptBytes = 64 << 20;
  // Room for a picture of a high-density screen (320 x 320 pixels, 3 bytes each) decoded
  // or encoded; larger blocks keep mappings of their own.
  constexpr int kHeapBlockBytes = 512 << 10;
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  mallopt(M_MMAP_THRESHOLD, kHeapBlockBytes);
#endif
}

}  // namespace quillmate
