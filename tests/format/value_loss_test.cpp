// What a field makes of a data file's value it cannot keep as written: a table of values by
// field type, each with what the message must say (nothing for a value kept whole).
#include "format/value_loss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "format/field_data.h"
#include "format/field_types.h"

namespace quillmate {
namespace {

using namespace std::string_literals;

struct Case {
  std::int32_t code;
  std::string text;
  std::string loss;  // a part of the message; empty: the value is kept whole
};

TEST(ValueLoss, NamesWhatBecomesOfEachValueAFieldCannotKeep) {
  const Case cases[] = {
      {kAlphaNumeric, "plain text", ""},
      {kAlphaNumeric, "caf\xC3\xA9", ""},
      {kAlphaNumeric, "a\0b"s, "holds zero characters"},
      {kAlphaNumeric,
       "Gr\xC3\xBC\xC3\x9F"
       "e \xD0\x96",
       "each is stored as '?'"},
      {kBoolean, "TRUE", ""},
      {kBoolean, " yes ", ""},
      {kBoolean, "-1", ""},
      {kBoolean, "FALSE", ""},
      {kBoolean, "no", ""},
      {kBoolean, "", ""},
      {kBoolean, "on", "it is stored as false"},
      {kBoolean, "Y", "it is stored as false"},
      {kBoolean, "T", "it is stored as false"},
      {kBoolean, "2", "it is stored as false"},
      {kDate, "3/14/2024", ""},
      {kDate, "2024-03-14", ""},
      {kDate, "", ""},
      {kDate, "2024-02-30", "reads as no date or time"},
      {kDate, "tomorrow", "the field is left empty"},
      {kDate, "3/14/2024 9:30:00 AM", "the day alone is stored"},
      {kTime, "9:30:00 AM", ""},
      {kTime, "9:30:15 AM", "hours and minutes are stored"},
      {kTime, "3/14/2024 9:30:00 AM", "the time of day alone is stored"},
      {kAlarm, "3/14/2024 9:30:15 AM", ""},
      {kAlarm, "soon", "reads as no date or time"},
      {kDIcon, "7", ""},
      {kDIcon, "007", ""},
      {kDIcon, "TRUE", ""},
      {kDIcon, "3.5", "it is stored as 4"},
      {kDIcon, "2.5", "it is stored as 2"},
      {kDIcon, "abc", ""},  // not stored at all: storing it fails, naming it
  };
  const Settings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " '" + c.text + "'");
    std::optional<DateTime> date;
    if (c.code != kDIcon) pdb::TextHoldsValue(c.code, c.text, settings.regional, date);
    const std::optional<std::string> loss = pdb::ValueLoss(c.code, c.text, date, settings);
    if (c.loss.empty()) {
      EXPECT_FALSE(loss.has_value()) << *loss;
    } else {
      ASSERT_TRUE(loss.has_value());
      EXPECT_NE(loss->find(c.loss), std::string::npos) << *loss;
    }
  }
}

TEST(ValueLoss, QuotesAValueShortAndShowsWhatCannotBePrinted) {
  EXPECT_EQ(pdb::QuotedValue("abc"), "'abc'");
  EXPECT_EQ(pdb::QuotedValue("a\0b\r\n"s), "'a\\0b\\r\\n'");
  EXPECT_EQ(pdb::QuotedValue(std::string(41, 'x')), "'" + std::string(40, 'x') + "...'");
}

}  // namespace
}  // namespace quillmate
