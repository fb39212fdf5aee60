/*
 * Converts between UTF-8 and code points and derives the keys for case-blind ordering.
 * DecodeOneUtf8 holds the validity rules, and both DecodeUtf8 and IsValidUtf8 walk a text through
 * it, one substituting malformed bytes and the other stopping at the first. CollationWeight
 * upper-cases a code point first and then strips its accent, because the accent table for Latin-1
 * covers the capitals.
 */
#include "util/platform/utf8.h"

namespace quillmate {

// The caller must pass pos < text.size(), since the lead byte is read before any length check. On
// a 0 return cp may hold a partial value and must not be used. Example: E2 82 AC starts with 2,
// then gives 0x82, then 0x20AC, and returns 3.
std::size_t DecodeOneUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    // C0 and C1 could start only overlong two-byte forms, and 80 to BF are continuation bytes, so
    // none of them is accepted as a lead.
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0,
  // below 0x800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeOneUtf8(text, i, cp);
    out.push_back(length == 0 ? char32_t{0xFFFD} : cp);
    // Moving on by one byte after a failure lets decoding resume at the next good character: E2 82
    // 41 gives U+FFFD, U+FFFD, 'A'.
    i += length == 0 ? 1 : length;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = DecodeOneUtf8(text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t ToUpperCodePoint(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp < 0xB5) return cp;
  if (cp == 0xB5) return 0x39C;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  if (cp == 0xFF) return 0x178;
  // In these ranges capitals are even and the small letter follows, so clearing the low bit gives
  // the capital: 0x101 becomes 0x100. In the two ranges below capitals are odd, so 0x13A becomes
  // 0x139.
  if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp & ~char32_t{1};
  if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) {
    return (cp & 1) ? cp : cp - 1;
  }
  // Final sigma shares its capital with the ordinary sigma; it must be handled before the range
  // below, which would turn it into the unassigned 0x3A2.
  if (cp == 0x3C2) return 0x3A3;
  if (cp >= 0x3B1 && cp <= 0x3C9) return cp - 0x20;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

namespace {

char32_t WithoutAccent(char32_t cp) {
  // Upper-case Latin-1 letters with accents to their base letters.
  static constexpr char kBase[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTS";
  if (cp >= 0xC0 && cp <= 0xDF && cp != 0xD7) return static_cast<char32_t>(kBase[cp - 0xC0]);
  if (cp == 0x178) return 'Y';
  if (cp >= 0x100 && cp <= 0x17F) {
    static constexpr char kExtA[] =
        "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIIIIIJJKKKLLLLLLLLLLNNNNNNNNNOOOOOOOORRRRRR"
        "SSSS"
        "SSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
    // The 128 entries for 0x100 to 0x17F plus the terminating null; an entry lost or added in an
    // edit would shift the letters after it.
    static_assert(sizeof kExtA == 0x80 + 1);
    return static_cast<char32_t>(kExtA[cp - 0x100]);
  }
  return cp;
}

}  // namespace

std::uint64_t CollationWeight(char32_t cp, int level) {
  char32_t upper = ToUpperCodePoint(cp);
  if (level > 0) return upper;
  char32_t base = WithoutAccent(upper);
  std::uint64_t tier;
  if (base >= '0' && base <= '9') {
    tier = 1;
  } else if ((base >= 'A' && base <= 'Z') ||
             (base >= 0xC0 && base != 0xD7 && base != 0xF7 && base != 0xFFFD)) {
    tier = 2;
  } else {
    tier = 0;
  }
  // The tier sits above all 32 bits of the code point, so it decides first: '7' weighs (1 << 32) |
  // 0x37 and sorts before any letter. At level 0 'é' and 'E' weigh the same; level 1 returns the
  // accented capital and tells them apart.
  return (tier << 32) | base;
}

}  // namespace quillmate
