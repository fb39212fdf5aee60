// Values seen in place give what the string-making read gives, value for value.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "format/text_data_file.h"
#include "util/error.h"

namespace quillmate {
namespace {

// Every value the reader has, or the number of the error that ended the reading (0 when
// none did).
struct Reading {
  // Values read before an error stay here, so two readings must agree on how far they got as well
  // as on the error.
  std::vector<std::string> values;
  int error = 0;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// Reads until AtEnd, then extra_reads times more to force a read past the end. The read step is a
// parameter, so both ways of reading run through the same loop on a fresh reader.
template <typename Read>
Reading ReadEverything(const std::string& text, std::size_t extra_reads, Read read) {
  TextDataReader reader(text);
  Reading reading;
  try {
    while (!reader.AtEnd()) reading.values.emplace_back(read(reader));
    for (std::size_t i = 0; i < extra_reads; ++i) reading.values.emplace_back(read(reader));
  } catch (const QmError& e) {
    reading.error = e.Number();
  }
  return reading;
}

TEST(TextValueView, SeesWhatReadValueMakes) {
  // At 300 characters the value appears quoted, quoted with one more letter, and unquoted, so a
  // wrong length or start in a long view would show.
  const std::string long_value(300, 'x');
  const std::vector<std::string> texts = {
      "\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
      "",
      "\"a\",\"b\"",
      "\"\",\"\"\r\n",
      "\"a,b\",\"c\"\r\n",
      "\"a\"\n\"b\"\r\"c\"\r",
      "\"two\r\nlines\",\"x\"\r\n",
      "  12  ,\tTRUE\t,x y \r\n",
      "\"a\"junk,\"b\"  \r\n",
      "a\"b,c\r\n",
      ",,\r\n",
      "\r\n\"a\"\r\n\r\n  \r\n\n\"b\"\r\n\r\n",
      std::string("\"ab\0\0\",1\r\n", 10),
      "\"a\",\r\n\"b\"\r\n",
      "\"" + long_value + "\",\"" + long_value + "y\"," + long_value + "\r\n",
      "\"unclosed",
      "\"a\",\"unclosed\r\n",
      "\"esc\\q\\n\",\"C:\\new\"\r\n",
  };
  for (const std::string& text : texts) {
    for (const std::size_t extra : {0u, 1u}) {
      const Reading made =
          ReadEverything(text, extra, [](TextDataReader& r) { return r.ReadValue(); });
      // The view is copied into a string at once, so the stored value does not depend on the
      // reader, which is gone when ReadEverything returns.
      const Reading seen = ReadEverything(
          text, extra, [](TextDataReader& r) { return std::string(r.ReadValueView()); });
      EXPECT_EQ(seen, made) << "'" << text << "', " << extra << " read(s) past the end";
      if (extra == 1) {
        // Comparing the two readings alone would pass if both failed to report the end, so the
        // number itself is checked too.
        EXPECT_EQ(made.error, 62) << "'" << text << "'";
      }
    }
  }
}

TEST(TextValueView, SeesTheValueInsideTheText) {
  TextDataReader reader("\"first value\",  second  ,\"\"\r\n");
  EXPECT_EQ(reader.ReadValueView(), "first value");
  EXPECT_EQ(reader.ReadValueView(), "second");
  EXPECT_EQ(reader.ReadValueView(), "");
  EXPECT_TRUE(reader.AtEnd());
  // The final line end counts as passed: no bytes are left although no value was read from it.
  EXPECT_EQ(reader.RemainingBytes(), 0u);
}

}  // namespace
}  // namespace quillmate
