// Text held in 16 bytes: up to 15 bytes in place, longer text in one heap block of exactly
// its length. A large database holds hundreds of thousands of field names and text values,
// most of them short; std::string spends 32 bytes on each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace quillmate {

class CompactText {
 public:
  static constexpr std::size_t kInPlace = 15;

  CompactText() noexcept { SetInPlaceSize(0); }
  CompactText(std::string_view text) { Assign(text); }
  CompactText(const std::string& text) : CompactText(std::string_view(text)) {}
  CompactText(const char* text) : CompactText(std::string_view(text)) {}
  CompactText(const CompactText& other) : CompactText(other.View()) {}
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetInPlaceSize(0);
  }
  CompactText& operator=(const CompactText& other);
  CompactText& operator=(CompactText&& other) noexcept;
  CompactText& operator=(std::string_view text);
  CompactText& operator=(const std::string& text) { return *this = std::string_view(text); }
  CompactText& operator=(const char* text) { return *this = std::string_view(text); }
  ~CompactText() { Release(); }

  std::size_t size() const noexcept { return OnHeap() ? HeapSize() : InPlaceSize(); }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept {
    return OnHeap() ? HeapData() : reinterpret_cast<const char*>(bytes_);
  }
  std::string_view View() const noexcept { return {data(), size()}; }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  operator std::string_view() const noexcept { return View(); }
  operator std::string() const { return std::string(View()); }
  std::string Str() const { return std::string(View()); }

  friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
    return a.View() == b.View();
  }
  friend bool operator==(const CompactText& a, std::string_view b) noexcept {
    return a.View() == b;
  }
  friend bool operator==(const CompactText& a, const std::string& b) noexcept {
    return a.View() == b;
  }
  friend bool operator==(const CompactText& a, const char* b) noexcept {
    return a.View() == std::string_view(b);
  }
  friend std::string operator+(const std::string& a, const CompactText& b) {
    std::string out = a;
    out += b.View();
    return out;
  }
  friend std::string operator+(const CompactText& a, const std::string& b) {
    std::string out(a.View());
    out += b;
    return out;
  }
  friend std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.View();
  }

 private:
  // Byte 15 tells the two forms apart. In place it holds kInPlace minus the length, which
  // is zero (a terminating NUL) for a full 15 bytes; on the heap it holds kHeapMark, and
  // bytes 0-7 hold the block's address, bytes 8-11 the length.
  static constexpr unsigned char kHeapMark = 0x80;
  static constexpr std::size_t kTag = 15;

  bool OnHeap() const noexcept { return bytes_[kTag] == kHeapMark; }
  std::size_t InPlaceSize() const noexcept { return kInPlace - bytes_[kTag]; }
  void SetInPlaceSize(std::size_t size) noexcept {
    bytes_[size] = 0;
    bytes_[kTag] = static_cast<unsigned char>(kInPlace - size);
  }
  const char* HeapData() const noexcept {
    const char* block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  std::size_t HeapSize() const noexcept {
    std::uint32_t size;
    std::memcpy(&size, bytes_ + 8, sizeof size);
    return size;
  }
  // Sets the text on an object that holds no heap block.
  void Assign(std::string_view text);
  void Release() noexcept {
    if (OnHeap()) delete[] HeapData();
  }

  alignas(8) unsigned char bytes_[16] = {};
};

static_assert(sizeof(CompactText) == 16);

}  // namespace quillmate
