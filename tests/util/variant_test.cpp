#include "util/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/error.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

int ErrorNumberOf(auto&& action) {
  try {
    action();
  } catch (const QmError& e) {
    return e.Number();
  }
  return 0;
}

class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRegional(RegionalSettings{}); }
};

TEST_F(VariantTest, ToTextByType) {
  struct Case {
    Variant value;
    std::string text;
  } cases[] = {
      {Variant(), ""},
      {Variant("abc"), "abc"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(std::int16_t{-2}), "-2"},
      {Variant(123456), "123456"},
      {Variant(0.5), "0.5"},
      {Variant(-3.0), "-3"},
      {Variant(1e20), "1E+20"},
      {Variant(1e-5), "1E-5"},
      {Variant(0.1 + 0.2), "0.3"},
      {Variant::Date(1462), "1/1/1904"},
      {Variant::Date(0.75), "6:00:00 PM"},
      {Variant::Date(0), "12:00:00 AM"},
      {Variant::Date(36892.5), "1/1/2001 12:00:00 PM"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.ToText(), c.text);
}

TEST_F(VariantTest, ToDoubleAndNumericReading) {
  struct Case {
    Variant value;
    bool numeric;
    double number;
  } cases[] = {
      {Variant(), true, 0},
      {Variant(true), true, -1},
      {Variant(false), true, 0},
      {Variant("42"), true, 42},
      {Variant(" -1.5 "), true, -1.5},
      {Variant("1,000"), true, 1000},
      {Variant("1e3"), true, 1000},
      {Variant("&H1F"), true, 31},
      {Variant(2.25), true, 2.25},
      {Variant(std::int16_t{7}), true, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.IsNumeric(), c.numeric) << c.value.ToText();
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number) << c.value.ToText();
  }
  for (const char* text : {"abc", "", "1.2.3", "12abc", "e5", "-", "1e"}) {
    EXPECT_FALSE(Variant(text).IsNumeric()) << text;
    EXPECT_EQ(ErrorNumberOf([&] { (void)Variant(text).ToDouble(); }), err::kTypeMismatch) << text;
  }
  EXPECT_FALSE(Variant::Date(5).IsNumeric());
  EXPECT_DOUBLE_EQ(Variant::Date(5.25).ToDouble(), 5.25);
}

TEST_F(VariantTest, ToBool) {
  EXPECT_TRUE(Variant("True").ToBool());
  EXPECT_TRUE(Variant(" true ").ToBool());
  EXPECT_FALSE(Variant("FALSE").ToBool());
  EXPECT_TRUE(Variant("-1").ToBool());
  EXPECT_TRUE(Variant(2).ToBool());
  EXPECT_FALSE(Variant().ToBool());
  EXPECT_FALSE(Variant("0").ToBool());
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("yes").ToBool(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, IntegerConversionsRoundHalfToEvenAndOverflow) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {32767.4, 32767}};
  for (const Case& c : cases) EXPECT_EQ(Variant(c.in).ToInt16(), c.out) << c.in;
  EXPECT_EQ(Variant(true).ToInt16(), -1);
  EXPECT_EQ(Variant("12.5").ToInt16(), 12);
  EXPECT_EQ(Variant().ToInt16(), 0);
  for (double out_of_range : {32767.5, 32768.0, -32769.0, 1e300}) {
    EXPECT_EQ(ErrorNumberOf([&] { (void)Variant(out_of_range).ToInt16(); }), err::kOverflow)
        << out_of_range;
  }
  EXPECT_EQ(Variant(-32768.0).ToInt16(), -32768);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(std::nan("")).ToInt16(); }), err::kOverflow);
  EXPECT_EQ(Variant(2147483647.0).ToInt32(), 2147483647);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(2147483648.0).ToInt32(); }), err::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("x").ToInt16(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, DatesFromTextAndNumbers) {
  EXPECT_TRUE(Variant("1/2/2004").IsDate());
  EXPECT_DOUBLE_EQ(Variant("1/2/2004").ToDate(), DateSerial(2004, 1, 2));
  EXPECT_DOUBLE_EQ(Variant(36892.0).ToDate(), 36892.0);
  EXPECT_FALSE(Variant("not a date").IsDate());
  EXPECT_FALSE(Variant(5).IsDate());
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("not a date").ToDate(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, TryDateAgreesWithIsDateAndToDate) {
  const Variant values[] = {Variant("1/2/2004"),
                            Variant("7:10:00 AM"),
                            Variant("not a date"),
                            Variant::Date(36892.25),
                            Variant(5),
                            Variant(),
                            Variant::NoPicture()};
  for (const Variant& value : values) {
    DateTime date = -1;
    const bool reads = value.TryDate(date);
    EXPECT_EQ(reads, value.IsDate()) << value.ToText();
    if (reads) {
      EXPECT_DOUBLE_EQ(date, value.ToDate()) << value.ToText();
    } else {
      EXPECT_DOUBLE_EQ(date, -1) << "left alone when it does not read as a date";
    }
  }
}

// Text, pictures and numbers share their room, so every change of kind must end the old
// content and start the new one whole, and copies must not share text.
TEST_F(VariantTest, CopiesAndAssignmentsAcrossKinds) {
  auto picture = std::make_shared<Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3});
  const std::string long_text(100, 'x');
  const Variant kinds[] = {Variant(),          Variant(long_text),           Variant("short"),
                           Variant(true),      Variant(std::int16_t{-7}),    Variant(2.5),
                           Variant::Date(1.5), Variant(PicturePtr(picture)), Variant::NoPicture()};
  for (const Variant& from : kinds) {
    for (const Variant& to : kinds) {
      Variant copied = to;
      copied = from;
      EXPECT_TRUE(copied == from);
      Variant moved = to;
      Variant source = from;
      moved = std::move(source);
      EXPECT_TRUE(moved == from);
      Variant constructed(std::move(copied));
      EXPECT_TRUE(constructed == from);
    }
  }
  Variant text(long_text);
  Variant copy = text;
  copy = Variant(std::string(100, 'y'));
  EXPECT_EQ(text.ToText(), long_text);
  Variant self = text;
  const Variant& alias = self;
  self = alias;
  EXPECT_EQ(self.ToText(), long_text);
  EXPECT_EQ(picture.use_count(), 2) << "one in kinds, one here: no copy leaked or lost";
}

TEST_F(VariantTest, PicturesAreNotNumbersOrText) {
  auto picture = std::make_shared<Picture>(1, 1, std::vector<std::uint8_t>{1, 2, 3});
  Variant value{PicturePtr(picture)};
  EXPECT_TRUE(value.HoldsPicture());
  EXPECT_EQ(value.ToPicture(), picture);
  EXPECT_FALSE(Variant::NoPicture().HoldsPicture());
  EXPECT_TRUE(Variant::NoPicture().IsPictureValue());
  EXPECT_EQ(ErrorNumberOf([&] { (void)value.ToDouble(); }), err::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([&] { (void)value.ToText(); }), err::kTypeMismatch);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("x").ToPicture(); }), err::kTypeMismatch);
}

TEST_F(VariantTest, EmptyCountsAsZeroAndEmptyText) {
  Variant empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.ToText(), "");
  EXPECT_EQ(empty.ToDouble(), 0);
  EXPECT_EQ(empty.ToInt32(), 0);
  EXPECT_FALSE(empty.ToBool());
}

}  // namespace
}  // namespace quillmate
