// Every block from the heap, which leaves it unfilled: Windows gives large pages only to
// accounts holding the right to lock memory, and WebAssembly's memory has no pages to map.
#include <cstdint>
#include <new>

#include "util/platform/byte_block.h"

namespace quillmate {

ByteBlock::ByteBlock(std::size_t size)
    : data_(static_cast<std::uint8_t*>(::operator new(size == 0 ? 1 : size))), size_(size) {}

void ByteBlock::Release() noexcept {
  ::operator delete(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace quillmate
