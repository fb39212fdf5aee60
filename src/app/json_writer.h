// A small JSON writer for the program's reports: objects, arrays, strings, numbers and
// truth values, written in order with correct escaping. Output only; nothing is parsed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmate {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the object being written.
  void Key(std::string_view name);
  void String(std::string_view text);
  void Number(std::int64_t value);
  void Bool(bool value);
  void Null();

  // The text written so far.
  const std::string& Text() const { return out_; }

  // `text` as a JSON string literal, quotes included. Bytes that are not valid UTF-8
  // become U+FFFD, so the output is always valid JSON.
  static std::string Quoted(std::string_view text);

 private:
  // Writes the comma that separates a value from the one before it.
  void BeforeValue();

  std::string out_;
  std::vector<bool> has_items_;  // per open object or array: something written in it
  bool after_key_ = false;
};

}  // namespace quillmate
