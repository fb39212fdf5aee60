// Small helpers shared by the object model tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/picture.h"
#include "util/error.h"

namespace quillmate::test {

// A picture of one colour, small enough to build anywhere.
inline PicturePtr SolidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                               std::uint8_t blue) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < width * height; ++i) {
    rgb.push_back(red);
    rgb.push_back(green);
    rgb.push_back(blue);
  }
  return std::make_shared<const Picture>(width, height, std::move(rgb));
}

// The number of the QmError that `action` raises, or 0 when it raises none. Also checks
// that the description is the classic one.
inline int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QmError& error) {
    EXPECT_EQ(error.Description(), ClassicDescription(error.Number()));
    return error.Number();
  }
  return 0;
}

// A four-character name unique for each i below 64^4.
inline std::string NumberedName(int i) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.";
  std::string name;
  for (int k = 0; k < 4; ++k) {
    name.insert(name.begin(), kAlphabet[i % 64]);
    i /= 64;
  }
  return name;
}

}  // namespace quillmate::test
