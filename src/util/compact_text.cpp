#include "util/compact_text.h"

#include <limits>
#include <stdexcept>

namespace quillmate {

void CompactText::Assign(std::string_view text) {
  if (text.size() <= kInPlace) {
    // Copied before the tag is written: `text` may be this object's own bytes. An empty
    // view may have no data at all.
    if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
    SetInPlaceSize(text.size());
    return;
  }
  // Whole files are limited to 1 GiB, so no single text comes near this.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("text longer than 4 GiB");
  }
  char* block = new char[text.size()];
  std::memcpy(block, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_, &block, sizeof block);
  std::memcpy(bytes_ + 8, &size, sizeof size);
  bytes_[kTag] = kHeapMark;
}

CompactText& CompactText::operator=(std::string_view text) {
  if (!OnHeap()) {
    Assign(text);
    return *this;
  }
  // `text` may lie inside this object's own block: build the new value first.
  CompactText replacement(text);
  return *this = std::move(replacement);
}

CompactText& CompactText::operator=(const CompactText& other) {
  if (this != &other) *this = other.View();
  return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
  if (this != &other) {
    Release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetInPlaceSize(0);
  }
  return *this;
}

}  // namespace quillmate
