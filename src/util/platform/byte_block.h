// Room for many bytes, not zero-filled: a file read whole, a database being written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmate {

// A block of uninitialised bytes that moves without copying. Blocks of several MiB are put
// on the system's large pages where it has them: one page fault per 2 MiB instead of one per
// 4 KiB, which on some virtual machines costs as much as reading the bytes from the file.
class ByteBlock {
 public:
  ByteBlock() noexcept = default;
  // std::bad_alloc when the system has no room.
  explicit ByteBlock(std::size_t size);
  ByteBlock(ByteBlock&& other) noexcept;
  ByteBlock& operator=(ByteBlock&& other) noexcept;
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;
  ~ByteBlock() { Release(); }

  std::uint8_t* Data() const noexcept { return data_; }
  std::size_t Size() const noexcept { return size_; }

 private:
  void Release() noexcept;

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // bytes mapped for the block by the system; 0 for heap memory
};

}  // namespace quillmate
