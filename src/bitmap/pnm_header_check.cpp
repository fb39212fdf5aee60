#include "bitmap/pnm_header_check.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace quillmate {

namespace {

bool IsPnmSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads like stb_image's context: a zero byte past the end, and "at the end" once the last
// byte has been taken.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view bytes) : bytes_(bytes) {}
  char Get() { return next_ < bytes_.size() ? bytes_[next_++] : '\0'; }
  bool AtEnd() const { return next_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t next_ = 2;  // after the magic "P5" or "P6"
};

void SkipSpaceAndComments(HeaderReader& in, char& c) {
  for (;;) {
    while (!in.AtEnd() && IsPnmSpace(c)) c = in.Get();
    if (in.AtEnd() || c != '#') return;
    while (!in.AtEnd() && c != '\n' && c != '\r') c = in.Get();
  }
}

}  // namespace

bool PnmHeaderNumberOverflows(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
  HeaderReader in(bytes);
  char c = in.Get();
  for (int number = 0; number < 3; ++number) {  // width, height, maximum value
    SkipSpaceAndComments(in, c);
    std::int64_t value = 0;
    while (!in.AtEnd() && IsDigit(c)) {
      value = value * 10 + (c - '0');
      if (value > INT_MAX) return true;
      c = in.Get();
    }
  }
  return false;
}

}  // namespace quillmate
