// The JSON writer's escaping and separators.
#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmate {
namespace {

// A byte that belongs to no valid UTF-8 sequence becomes one U+FFFD by itself, so the three bytes
// of a surrogate give three of them. Valid multi-byte text and 0x7F pass unescaped.
TEST(JsonWriter, QuotesEveryTextAsValidJson) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // The text with a zero byte needs its length, 10 (3 + 1 + 3 + 3), because a plain literal would
  // end at the zero.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"tab\tnew\nline\rend", "\"tab\\tnew\\nline\\rend\""},
      {std::string("nul\0one\x01\x1f\x7f", 10), "\"nul\\u0000one\\u0001\\u001f\\u007f\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      // Bytes that are no UTF-8: a lone continuation byte, a cut sequence, an overlong form,
      // a surrogate.
      {"a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"a\xE2\x82", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonWriter::Quoted(c.text), c.quoted) << c.text;
}

// A comma is due before a later member or item, but not after a key or an opening bracket, even
// when the item before was an empty object.
TEST(JsonWriter, SeparatesMembersAndItems) {
  JsonWriter json;
  json.BeginObject();
  json.Key("a");
  json.Number(-3);
  json.Key("list");
  json.BeginArray();
  json.Bool(true);
  json.BeginObject();
  json.EndObject();
  json.Null();
  json.EndArray();
  json.Key("b");
  json.String("x");
  json.EndObject();
  EXPECT_EQ(json.Text(), "{\"a\":-3,\"list\":[true,{},null],\"b\":\"x\"}");
}

}  // namespace
}  // namespace quillmate
