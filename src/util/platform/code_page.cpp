#include "util/platform/code_page.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/ascii_text.h"
#include "util/error.h"
#include "util/platform/ansi_code_page.h"
#include "util/platform/utf8.h"

namespace quillmate {
namespace {

// windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves unassigned map to the
// C1 control of the same number, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> CodePointToCp1252(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<unsigned char>(code_point);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Where the run of ASCII bytes that begins at `pos` ends. Most text is ASCII throughout,
// so eight bytes are looked at together while none has its high bit set.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if (word & kHighBits) break;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

bool IsCp1252Name(std::string_view given) {
  const std::string name = AsciiUpper(given);
  return name == "WINDOWS-1252" || name == "CP1252" || name == "MS-ANSI" || name == "1252";
}

bool IsPlainByte(unsigned char b) {
  return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r';
}

}  // namespace

// Looked at sixteen or eight bytes at a time, as this may read a whole file.
bool IsPlainAscii(std::string_view bytes) {
  std::size_t at = 0;
#if defined(__SSE2__)
  // A byte below the blank (as signed bytes, those of 0x80 or more are too) that is no tab
  // or line end, or a DEL, is not plain.
  const __m128i blank = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  for (; at + 16 <= bytes.size(); at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
    const __m128i line_ends =
        _mm_or_si128(_mm_cmpeq_epi8(v, line_feed), _mm_cmpeq_epi8(v, carriage_return));
    const __m128i allowed = _mm_or_si128(line_ends, _mm_cmpeq_epi8(v, tab));
    const __m128i odd =
        _mm_or_si128(_mm_andnot_si128(allowed, _mm_cmplt_epi8(v, blank)), _mm_cmpeq_epi8(v, del));
    if (_mm_movemask_epi8(odd) != 0) return false;
  }
#endif
  // A word with no byte below the blank, no DEL and no byte of 0x80 or more is plain; any
  // other word, the one with a line end among them, is looked at byte by byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t below_blank = (word - 0x20 * kOnes) & ~word & kHighBits;
    const std::uint64_t not_del = word ^ (0x7F * kOnes);
    const std::uint64_t del = (not_del - kOnes) & ~not_del & kHighBits;
    if (((word & kHighBits) | below_blank | del) == 0) continue;
    for (std::size_t k = at; k < at + 8; ++k) {
      if (!IsPlainByte(static_cast<unsigned char>(bytes[k]))) return false;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (!IsPlainByte(static_cast<unsigned char>(bytes[at]))) return false;
  }
  return true;
}

// A system converter keeps state between calls: one call at a time, should one copy of a
// code page ever serve several threads.
class CodePage::Converter {
 public:
  explicit Converter(std::unique_ptr<CodePageConverter> converter)
      : converter_(std::move(converter)) {}
  std::string ToAnsi(std::string_view utf8) {
    std::lock_guard lock(mutex_);
    return converter_->ToAnsi(utf8);
  }
  std::string FromAnsi(std::string_view ansi_bytes) {
    std::lock_guard lock(mutex_);
    return converter_->FromAnsi(ansi_bytes);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<CodePageConverter> converter_;
};

CodePage::CodePage() : name_("windows-1252") {}

CodePage::CodePage(const CodePage& other)
    : name_(other.name_), keeps_plain_ascii_(other.keeps_plain_ascii_) {
  if (other.converter_) converter_ = std::make_unique<Converter>(OpenCodePage(name_));
}

CodePage& CodePage::operator=(const CodePage& other) {
  if (this != &other) *this = CodePage(other);
  return *this;
}

CodePage::CodePage(CodePage&&) noexcept = default;
CodePage& CodePage::operator=(CodePage&&) noexcept = default;
CodePage::~CodePage() = default;

CodePage CodePage::Named(const std::string& name) {
  if (name.empty()) return System();
  CodePage page;
  page.name_ = name;
  if (IsCp1252Name(name)) return page;
  auto converter = OpenCodePage(name);
  if (!converter) Raise(err::kInvalidCall, "Unknown code page: '" + name + "'");
  page.converter_ = std::make_unique<Converter>(std::move(converter));
  // The probe holds every plain character and the sequences that shift some code pages.
  std::string probe = "+AGE-~{~}\t\r\n";
  for (char c = 0x20; c < 0x7F; ++c) probe += c;
  page.keeps_plain_ascii_ = page.ToAnsi(probe) == probe && page.FromAnsi(probe) == probe;
  return page;
}

CodePage CodePage::System() {
  const std::string name = SystemCodePageName();
  if (IsCp1252Name(name)) {
    CodePage page;
    page.name_ = name;
    return page;
  }
  return Named(name);
}

std::string CodePage::ToAnsi(std::string_view utf8) const {
  if (converter_) return converter_->ToAnsi(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Data files are mostly ASCII, which both encodings share: copied a run at a time.
    const std::size_t ascii_end = AsciiRunEnd(utf8, pos);
    if (ascii_end > pos) {
      out.append(utf8.data() + pos, ascii_end - pos);
      pos = ascii_end;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeOneUtf8(utf8, pos, cp);
    if (length == 0) {
      out.push_back('?');
      ++pos;
      continue;
    }
    const auto byte = CodePointToCp1252(cp);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
    pos += length;
  }
  return out;
}

std::string CodePage::ToAnsiFitting(std::string_view utf8, std::size_t max_bytes) const {
  std::string whole = ToAnsi(utf8);
  if (whole.size() <= max_bytes) return whole;
  // Too long: add one character at a time (the code pages in use are stateless, so the
  // bytes of a text are the bytes of its characters one after the other).
  std::string fitted;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t next = pos + 1;
    while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
    const std::string bytes = ToAnsi(utf8.substr(pos, next - pos));
    if (fitted.size() + bytes.size() > max_bytes) break;
    fitted += bytes;
    pos = next;
  }
  return fitted;
}

std::string CodePage::FromAnsi(std::string_view ansi_bytes) const {
  if (converter_) return converter_->FromAnsi(ansi_bytes);
  std::string out;
  AppendFromAnsi(out, ansi_bytes);
  return out;
}

void CodePage::AppendFromAnsi(std::string& out, std::string_view ansi_bytes) const {
  if (converter_) {
    out += converter_->FromAnsi(ansi_bytes);
    return;
  }
  out.reserve(out.size() + ansi_bytes.size() + ansi_bytes.size() / 2);
  std::size_t pos = 0;
  while (pos < ansi_bytes.size()) {
    const std::size_t ascii_end = AsciiRunEnd(ansi_bytes, pos);
    out.append(ansi_bytes.data() + pos, ascii_end - pos);
    if (ascii_end == ansi_bytes.size()) break;
    AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(ansi_bytes[ascii_end])));
    pos = ascii_end + 1;
  }
}

}  // namespace quillmate
