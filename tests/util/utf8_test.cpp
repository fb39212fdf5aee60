/*
 * Runs the validator and the decoder over the same byte strings, so that they can't disagree about
 * what is well formed. Malformed input still decodes, with replacement characters in place of the
 * bad bytes.
 */
#include "util/platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmate {
namespace {

TEST(Utf8, MalformedSequencesAreRefusedByEveryReader) {
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
    // Each bad byte yields its own U+FFFD, not one for the whole sequence: "a\xE2\x82" gives the
    // letter and two replacements.
    std::u32string decoded;
  };
  const Case cases[] = {
      {"ASCII", "Ab", true, U"Ab"},
      {"two bytes", "\xC3\xA4", true, U"\u00E4"},
      {"three bytes", "\xE2\x82\xAC", true, U"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", true, U"\U0001F600"},
      {"overlong slash", "\xC0\xAF", false, U"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", false, U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut off", "a\xE2\x82", false, U"a\uFFFD\uFFFD"},
      {"lone continuation", "\x80z", false, U"\uFFFDz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
    EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.what;
  }
}

}  // namespace
}  // namespace quillmate
