// Large blocks come straight from the system, aligned to the large page size, and the part
// of them that fills whole large pages is marked for them (Linux's transparent huge pages,
// when set to "madvise" or "always"). The rest stays on ordinary pages, so a block takes no
// more memory than its size (in whole small pages), made up front. Smaller blocks come from
// the heap.
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "util/platform/byte_block.h"
#include "util/platform/pages.h"

namespace quillmate {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

}  // namespace

ByteBlock::ByteBlock(std::size_t size) : size_(size) {
  if (size < kLargePage) {
    data_ = static_cast<std::uint8_t*>(::operator new(size == 0 ? 1 : size));
    return;
  }
  // Room for the block in whole large pages, plus one page to find the alignment in; the
  // parts before and after the aligned block go back at once.
  if (size > SIZE_MAX - 2 * kLargePage) throw std::bad_alloc();
  const std::size_t length = RoundUp(size, kLargePage);
  const std::size_t reserved = length + kLargePage;
  void* const start =
      ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) throw std::bad_alloc();
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = RoundUp(first, kLargePage);
  if (aligned > first) ::munmap(start, aligned - first);
  const std::size_t after = reserved - (aligned - first) - length;
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + length), after);
  data_ = reinterpret_cast<std::uint8_t*>(aligned);
  mapped_ = length;
#ifdef MADV_HUGEPAGE
  // Only advice: a system without large pages gives ordinary ones.
  ::madvise(data_, size / kLargePage * kLargePage, MADV_HUGEPAGE);
#endif
  // The block is filled whole (a file is read into it).
  MakePagesNow(data_, size);
}

void ByteBlock::Release() noexcept {
  if (data_ == nullptr) return;
  if (mapped_ != 0) {
    ::munmap(data_, mapped_);
  } else {
    ::operator delete(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

}  // namespace quillmate
