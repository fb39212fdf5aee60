// The ISO 8601 forms of the general date, both ways, under the default settings and a
// day.month.year one with a 24-hour clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/platform/regional.h"

namespace quillmate {
namespace {

class IsoDates : public ::testing::Test {
 protected:
  RegionalSettings regional_;  // M/d/yyyy, h:mm:ss tt
};

struct IsoCase {
  const char* general;  // FormatGeneralDate's text under the default settings
  const char* iso;
};

TEST_F(IsoDates, GeneralDatesAndIsoFormsMatchBothWays) {
  const std::vector<IsoCase> cases = {
      {"3/14/2024", "2024-03-14"},
      {"9:30:00 AM", "09:30:00"},
      {"12:00:00 AM", "00:00:00"},  // day 0 at midnight shows as a time
      {"3/13/2024 6:00:00 PM", "2024-03-13T18:00:00"},
      {"12/31/1899 11:59:00 PM", "1899-12-31T23:59:00"},
      {"1/1/0100", "0100-01-01"},
      {"2/29/2000 12:00:01 AM", "2000-02-29T00:00:01"},
  };
  for (const IsoCase& c : cases) {
    SCOPED_TRACE(c.general);
    const std::optional<DateTime> value = ParseDateTime(c.general, regional_);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(FormatIsoGeneralDate(*value), c.iso);
    EXPECT_EQ(GeneralDateFromIso(c.iso, regional_), std::optional<std::string>(c.general));
  }
}

TEST_F(IsoDates, OtherSettingsShapeTheGeneralText) {
  RegionalSettings settings;
  settings.short_date = "dd.MM.yyyy";
  settings.long_time = "HH:mm";
  regional_ = settings;
  EXPECT_EQ(GeneralDateFromIso("2024-03-13T18:00:00", regional_),
            std::optional<std::string>("13.03.2024 18:00"));
  EXPECT_EQ(FormatIsoGeneralDate(*ParseDateTime("13.03.2024 18:00", regional_)),
            "2024-03-13T18:00:00");
}

TEST_F(IsoDates, TextThatIsNotOneOfTheThreeFormsIsNoIsoDate) {
  for (const char* text : {"", "2024-3-14", "2024-02-30", "2023-13-01", "24:00:00", "09:30",
                           "2024-03-14T", "2024-03-14 09:30:00", "2024-03-14T09:60:00", "3/14/2024",
                           "x024-03-14", "2024-03-14T09:30:00Z"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(GeneralDateFromIso(text, regional_), std::nullopt);
  }
}

}  // namespace
}  // namespace quillmate
