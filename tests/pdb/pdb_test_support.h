// Helpers for the database tests: hex byte strings, hand-built .PDB images, temporary
// folders and error capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "util/error.h"
#include "util/picture.h"
#include "util/variant.h"

namespace quillmate::testing_pdb {

using Bytes = std::vector<std::uint8_t>;

// "61 62 00" -> {0x61, 0x62, 0x00}.
inline Bytes Hex(const std::string& text) {
  // Tokens are separated by white space and read as base 16. One that does not start with a hex
  // number makes stoul throw, and one above FF keeps only its low byte.
  Bytes bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  return bytes;
}

// Writes the low width bytes of value, highest first: 0x1234 with width 2 gives 12 34. Higher bits
// are dropped, and width must not exceed 4, the size of value.
inline void AppendBigEndian(Bytes& out, std::uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One field as it goes into the image. Setting size changes only the descriptor, not the data
// written, so a test can make the two disagree.
struct TestField {
  std::string name;  // written as 4 bytes, filled with zero bytes
  std::int16_t code;
  Bytes data;
  std::optional<std::int16_t> size =
      std::nullopt;  // the descriptor's size; data.size() when not given
};
using TestRecord = std::vector<TestField>;

// Header values with defaults that the reader accepts; app_info has to stay 0 for that, since an
// offset such as 1 is refused as encrypted.
struct TestHeader {
  std::string name = "Test";
  std::uint16_t attributes = 0x0008;
  std::uint16_t version = 1;
  std::uint32_t creation = 0x11223344;
  std::uint32_t modification = 0x55667788;
  std::uint32_t mods = 7;
  std::uint32_t app_info = 0;
  std::string type = "DATA";
  std::string creator = "abcd";
};

// Writes exactly width bytes: longer text is cut and shorter text filled with zeros. It goes by
// the string's length, so zero characters inside the text are kept.
inline void AppendFixed(Bytes& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

// A .PDB image laid out as the product lays it out.
inline Bytes BuildPdb(const std::vector<TestRecord>& records, const TestHeader& h = {}) {
  Bytes out;
  AppendFixed(out, h.name, 32);
  AppendBigEndian(out, h.attributes, 2);
  AppendBigEndian(out, h.version, 2);
  AppendBigEndian(out, h.creation, 4);
  AppendBigEndian(out, h.modification, 4);
  AppendBigEndian(out, 0, 4);
  AppendBigEndian(out, h.mods, 4);
  AppendBigEndian(out, h.app_info, 4);
  AppendBigEndian(out, 0, 4);
  AppendFixed(out, h.type, 4);
  AppendFixed(out, h.creator, 4);
  AppendBigEndian(out, 0, 4);
  AppendBigEndian(out, 0, 4);
  AppendBigEndian(out, static_cast<std::uint32_t>(records.size()), 2);
  Bytes bodies;
  // Bodies start after the 78-byte header and an 8-byte list entry per record: with two records,
  // at 78 + 16 = 94.
  const std::size_t first_body = 78 + 8 * records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The offset must be taken before this record's bytes are added to bodies, whose size so far
    // is where the record starts.
    AppendBigEndian(out, static_cast<std::uint32_t>(first_body + bodies.size()), 4);
    AppendBigEndian(out, static_cast<std::uint32_t>(i + 1), 4);
    AppendBigEndian(bodies, static_cast<std::uint32_t>(records[i].size()), 2);
    for (const TestField& f : records[i]) {
      AppendFixed(bodies, f.name, 4);
      AppendBigEndian(bodies, static_cast<std::uint16_t>(f.code), 2);
      AppendBigEndian(bodies, static_cast<std::uint16_t>(f.size.value_or(f.data.size())), 2);
    }
    // A second pass, because a record's descriptors all come before its data.
    for (const TestField& f : records[i]) {
      bodies.insert(bodies.end(), f.data.begin(), f.data.end());
      // Odd data gets a padding byte that the descriptor's size does not count: 3 bytes are
      // recorded as 3 but take up 4.
      if (f.data.size() % 2) bodies.push_back(0);
    }
  }
  out.insert(out.end(), bodies.begin(), bodies.end());
  return out;
}

using testing::TempFolder;

// A file that cannot be opened gives an empty vector, not an error.
inline Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  // The stream closes on return, so the bytes can be read back straight after the call.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The error an action raises; nullopt when it raises none.
template <typename Action>
std::optional<QmError> ErrorOf(Action&& action) {
  // Only a QmError is caught; another exception passes through and fails the calling test.
  try {
    action();
  } catch (const QmError& e) {
    return e;
  }
  return std::nullopt;
}

// A picture of the given size whose pixels cycle through `colours`.
inline PicturePtr MakePicture(int width, int height, const std::vector<Rgb>& colours) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) {
    // colours must not be empty, as its size is the divisor. With three colours, pixel 5 takes
    // colour 5 % 3 = 2.
    const Rgb& c = colours[static_cast<std::size_t>(i) % colours.size()];
    rgb.insert(rgb.end(), {c.red, c.green, c.blue});
  }
  return std::make_shared<const Picture>(width, height, std::move(rgb));
}

}  // namespace quillmate::testing_pdb
