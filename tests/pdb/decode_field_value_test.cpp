/*
 * Checks how stored field bytes become values and texts, and how record offsets are read from a
 * file's entry table. Each decoding case runs along two paths that must agree: DecodeFieldValue
 * followed by the field's TextValue, and FieldTextInto straight from the bytes. Further tests
 * cover data that is empty, too short or out of range, where failures are told apart by error
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "format/field_data.h"
#include "format/pdb_reader.h"
#include "model/qm_field.h"
#include "pdb_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

using testing_pdb::ErrorOf;
using testing_pdb::Hex;

// Same kind of value; date-times within a millisecond, everything else exactly.
void ExpectSameValue(const Variant& actual, const Variant& expected) {
  // On a mismatch this leaves only the helper, before a conversion of the wrong kind; the calling
  // loop goes on with its text check.
  ASSERT_EQ(actual.Type(), expected.Type());
  if (expected.IsDateValue()) {
    // One unit is a day, so 1e-8 is about 0.86 milliseconds, enough for rounding in fractions such
    // as 1/1440.
    EXPECT_NEAR(actual.ToDate(RegionalSettings{}), expected.ToDate(RegionalSettings{}), 1e-8);
  } else {
    EXPECT_TRUE(actual == expected)
        << actual.ToText(RegionalSettings{}) << " != " << expected.ToText(RegionalSettings{});
  }
}

struct DecodeCase {
  const char* what;
  std::int32_t code;
  const char* bytes;
  Variant expected;
};

TEST(DecodeFieldValue, ValuesByTypeCode) {
  // Multi-byte numbers are big-endian. A date counts days from 1462: 00 00 8A 66 is 35430, giving
  // 36892. A time counts minutes modulo 1440, so 2000 becomes 560 and -60 becomes 1380, but
  // exactly 1440 stays one whole day. An alarm counts seconds as an unsigned number: B6 75 79 00
  // is 35430 days of 86400 seconds, which a signed read would turn negative.
  const DecodeCase cases[] = {
      {"text with terminator", kAlphaNumeric, "61 62 63 00", Variant("abc")},
      {"zero bytes inside text are removed", kAlphaNumeric, "61 00 62 00", Variant("ab")},
      {"code-page text", kAlphaNumeric, "E9 74 E9 00", Variant("\xC3\xA9t\xC3\xA9")},
      {"Boolean 00 02 is true", kBoolean, "00 02", Variant(true)},
      {"Boolean FF FF is true", kBoolean, "FF FF", Variant(true)},
      {"Boolean 00 00 is false", kBoolean, "00 00", Variant(false)},
      {"DIcon FF FE", kDIcon, "FF FE", Variant(std::int16_t{-2})},
      {"DIcon 7F FF", kDIcon, "7F FF", Variant(std::int16_t{32767})},
      {"Date day 0 is 1904-01-01", kDate, "00 00 00 00", Variant::Date(1462)},
      {"Date day -1 is 1903-12-31", kDate, "FF FF FF FF", Variant::Date(1461)},
      {"Date 2001-01-01", kDate, "00 00 8A 66", Variant::Date(36892)},
      {"Time 540 is 09:00", kTime, "00 00 02 1C", Variant::Date(0.375)},
      {"Time 0 is midnight", kTime, "00 00 00 00", Variant::Date(0)},
      {"Time 1440 is one whole day", kTime, "00 00 05 A0", Variant::Date(1.0)},
      {"Time 1441 is 00:01", kTime, "00 00 05 A1", Variant::Date(1.0 / 1440)},
      {"Time 2880 is 00:00", kTime, "00 00 0B 40", Variant::Date(0)},
      {"Time 2000 is 09:20", kTime, "00 00 07 D0", Variant::Date(560.0 / 1440)},
      {"Time -60 is 23:00 (modulo a day)", kTime, "FF FF FF C4", Variant::Date(1380.0 / 1440)},
      {"Time -1440 is midnight", kTime, "FF FF FA 60", Variant::Date(0)},
      {"Alarm 2001-01-01 00:00:00", kAlarm, "B6 75 79 00", Variant::Date(36892)},
      {"Alarm 2001-01-01 00:01:00", kAlarm, "B6 75 79 3C", Variant::Date(36892 + 1.0 / 1440)},
      {"Alarm 0 is 1904-01-01", kAlarm, "00 00 00 00", Variant::Date(1462)},
      {"Alarm before 1932 is 1904 plus seconds", kAlarm, "00 01 51 80", Variant::Date(1462 + 1)},
      {"Alarm FF FF FF FF is 2040-02-06 06:28:15", kAlarm, "FF FF FF FF",
       Variant::Date(DateSerial(2040, 2, 6) + TimeSerial(6, 28, 15))},
      {"unknown code gives no value", 9, "00 01", Variant()},
      {"negative code gives no value", -1, "00 01", Variant()},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant value = pdb::DecodeFieldValue(c.code, Hex(c.bytes), Settings{});
    ExpectSameValue(value, c.expected);
    // The text an import writes straight from the bytes is the decoded value's text.
    qmField field;
    field.Code = c.code;
    field.Value = value;
    // The old content must be replaced, not appended to.
    std::string text = "left over";
    pdb::FieldTextInto(c.code, Hex(c.bytes), Settings{}, text);
    EXPECT_EQ(text, field.TextValue(RegionalSettings{}));
  }
}

TEST(FieldTextInto, AFieldStoredWithoutDataHasTheTextOfNoValue) {
  // No bytes at all is a valid state here, unlike too few bytes, which DecodeFieldValue reports as
  // an error. The expected text comes from a field whose Value was never set.
  for (const std::int32_t code : {0, 1, 2, 3, 4, 6, 9}) {
    SCOPED_TRACE(code);
    qmField field;
    field.Code = code;
    std::string text = "left over";
    pdb::FieldTextInto(code, {}, Settings{}, text);
    EXPECT_EQ(text, field.TextValue(RegionalSettings{}));
  }
  std::string boolean;
  pdb::FieldTextInto(kBoolean, {}, Settings{}, boolean);
  EXPECT_EQ(boolean, "FALSE");
}

TEST(DecodeFieldValue, TooFewBytesForTheTypeIsAnErrorNotAnOverread) {
  const struct {
    std::int32_t code;
    const char* bytes;
  } cases[] = {
      {kBoolean, "01"}, {kDIcon, "FF"}, {kDate, "00 00 01"}, {kTime, "00"}, {kAlarm, "B6 75 79"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const auto error = ErrorOf([&] { pdb::DecodeFieldValue(c.code, Hex(c.bytes), Settings{}); });
    // Must hold before error is dereferenced; a failure ends the test.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number(), 9);
  }
}

TEST(DecodeFieldValue, DateBeyondTheRangeOfDatesOverflows) {
  // The bytes are day 2147483647, which fits the stored integer but not a date, hence error 6
  // instead of a wrapped value.
  const auto error = ErrorOf([] { pdb::DecodeFieldValue(kDate, Hex("7F FF FF FF"), Settings{}); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 6);
}

TEST(RecordBodyOffset, ReadsTheBigEndianOffsetOfEachEntry) {
  // Room for a 78-byte header and two 8-byte entries. Entries are numbered from 1, so entry n
  // starts at 78 + 8 * (n - 1): 78 and 86.
  testing_pdb::Bytes file(78 + 16, 0);
  file[78] = 0x00, file[79] = 0x00, file[80] = 0x00, file[81] = 0x60;
  // A top byte of FF shows that the offset is unsigned, and four different bytes show their order.
  file[86] = 0xFF, file[87] = 0x01, file[88] = 0x02, file[89] = 0x03;
  EXPECT_EQ(RecordBodyOffset(file, 1), 0x60u);
  EXPECT_EQ(RecordBodyOffset(file, 2), 0xFF010203u);
}

}  // namespace
}  // namespace quillmate
