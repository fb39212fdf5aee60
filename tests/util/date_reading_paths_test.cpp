// Dates in the common forms are read directly, without the token reader. Both roads must
// give the same value for every text: held here over many texts built from the pieces
// dates are written with, in several regional forms.
#include "util/platform/date_reading_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "util/platform/regional.h"

namespace quillmate {
namespace {

RegionalSettings Regional(std::string short_date, std::string am, std::string pm) {
  RegionalSettings regional;
  regional.short_date = std::move(short_date);
  regional.am = std::move(am);
  regional.pm = std::move(pm);
  return regional;
}

// One piece of a text: digits of many lengths, the separators and blanks dates use, and
// words that are designators, month or day names, or nothing.
std::string Piece(std::mt19937& random) {
  static const std::array<const char*, 24> kWords = {
      "/", "/", "-", ".",   ":", ":",  " ",    " ",      ",",  "\t", "AM", "pm",
      "a", "P", "T", "Mar", "x", "Mo", "午前", "Friday", "am", "PM", "/",  ":"};
  std::uniform_int_distribution<int> kind(0, 2);
  if (kind(random) == 0) {
    return kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(random)];
  }
  std::uniform_int_distribution<int> length(1, 10);
  std::uniform_int_distribution<int> digit(0, 9);
  // Small numbers most of the time, so that many texts make valid dates and times.
  const int digits = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? length(random)
                                                                           : 1 + digit(random) % 2;
  std::string out;
  for (int i = 0; i < digits; ++i) out += static_cast<char>('0' + digit(random));
  return out;
}

// Texts shaped as dates and times are written, with one piece changed now and then.
std::string Text(std::mt19937& random) {
  static const std::array<std::vector<int>, 6> kShapes = {{
      {0, 1, 0, 1, 0},                    // 7/3/2011
      {0, 1, 0, 1, 0, 2, 0, 3, 0, 3, 0},  // 7/3/2011 9:26:33
      {0, 1, 0, 1, 0, 2, 0, 3, 0, 3, 0, 2, 4},
      {0, 3, 0, 3, 0, 2, 4},  // 7:10:00 AM
      {0, 3, 0, 4},           // 7:10PM
      {0, 3, 0},
  }};
  const std::vector<int>& shape =
      kShapes[std::uniform_int_distribution<std::size_t>(0, kShapes.size() - 1)(random)];
  std::uniform_int_distribution<int> percent(0, 99);
  std::string text;
  for (const int slot : shape) {
    if (percent(random) < 8) {
      text += Piece(random);
      continue;
    }
    switch (slot) {
      case 0:
        text += std::to_string(std::uniform_int_distribution<int>(0, 40)(random));
        if (percent(random) < 30) text += std::to_string(percent(random));
        break;
      case 1:
        text += "/-."[std::uniform_int_distribution<int>(0, 2)(random)];
        break;
      case 2:
        text += ' ';
        break;
      case 3:
        text += ':';
        break;
      default:
        text += percent(random) < 50 ? "AM" : "pm";
        break;
    }
  }
  if (percent(random) < 5) text += Piece(random);
  return text;
}

TEST(DateReadingPathsTest, CommonFormsReadAsTheTokenReaderReadsThem) {
  const RegionalSettings forms[] = {
      Regional("M/d/yyyy", "AM", "PM"),       Regional("dd.MM.yyyy", "", ""),
      Regional("yyyy-MM-dd", "a.m.", "p.m."), Regional("d/M/yy", "午前", "午後"),
      Regional("no letters", "AM", "PM"),
  };
  std::mt19937 random(20261214);
  std::size_t read_as_dates = 0;
  for (int i = 0; i < 60000; ++i) {
    const std::string text = Text(random);
    for (const RegionalSettings& regional : forms) {
      const std::optional<DateTime> direct = ParseDateTime(text, regional);
      const std::optional<DateTime> by_tokens = date_reading::ParseDateTimeByTokens(text, regional);
      ASSERT_EQ(direct.has_value(), by_tokens.has_value())
          << "'" << text << "' in " << regional.short_date;
      if (direct) {
        ASSERT_EQ(*direct, *by_tokens) << "'" << text << "' in " << regional.short_date;
        ++read_as_dates;
      }
    }
  }
  // The texts must exercise the direct road, not only the refusals.
  EXPECT_GT(read_as_dates, 20000u);
}

TEST(DateReadingPathsTest, CommonFormsGiveTheirValues) {
  const RegionalSettings us;
  const RegionalSettings european = Regional("dd.MM.yyyy", "", "");
  struct Case {
    const char* text;
    const RegionalSettings& regional;
    std::optional<DateTime> expected;
  };
  const Case cases[] = {
      {"7/3/2011", us, DateSerial(2011, 7, 3)},
      {"7/3/2011", european, DateSerial(2011, 3, 7)},
      {"13/3/11", us, DateSerial(2011, 3, 13)},  // a day that cannot be a month
      {"2011-07-03", european, DateSerial(2011, 7, 3)},
      {"6/7/2007 9:26:33 PM", us, DateSerial(2007, 6, 7) + TimeSerial(21, 26, 33)},
      {"12:05 am", us, TimeSerial(0, 5)},
      {"23:59:59", european, TimeSerial(23, 59, 59)},
      {"1/1/1899 6:00", us, DateSerial(1899, 1, 1) - TimeSerial(6, 0)},
      {"2/30/2024", us, std::nullopt},
      {"7/3/2011 9", us, std::nullopt},
      {"13:00 PM", us, std::nullopt},
      {"7:60", us, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<DateTime> read = ParseDateTime(c.text, c.regional);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (read) {
      EXPECT_DOUBLE_EQ(*read, *c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace quillmate
