/*
 * Checks that qmDatabase::Sort passes both keys and both directions on to its record list in the
 * right places. Each case fills a new database with the same four records, sorts it and compares
 * the names and ranks, joined into one text, with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/qm_field.h"
#include "pdb/qm_database.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// Every record adds a trailing space, so the expected texts end in one too.
std::string Order(const qmDatabase& db) {
  std::string out;
  for (const qmRecordPtr& r : db.Records) {
    out += r->Fields.Item(Variant("NAME"))->Value.ToText(RegionalSettings{}) +
           r->Fields.Item(Variant("RANK"))->Value.ToText(RegionalSettings{}) + " ";
  }
  return out;
}

TEST(DatabaseSort, HandsItsKeysToTheRecordList) {
  const struct {
    std::string key;
    bool az;
    std::string key2;
    bool az2;
    std::string order;
  } cases[] = {
      {"NAME", true, "", true, "a2 a1 b3 c1 "},  // equal keys keep their order
      {"NAME", false, "", true, "c1 b3 a2 a1 "},     {"NAME", true, "RANK", true, "a1 a2 b3 c1 "},
      {"NAME", true, "RANK", false, "a2 a1 b3 c1 "}, {"RANK", false, "NAME", true, "b3 a2 a1 c1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + (c.az ? "+" : "-") + c.key2 + (c.az2 ? "+" : "-"));
    qmDatabase db;
    // "b3" becomes NAME b and RANK 3. The two a's let RANK decide when it is the second key, and
    // the two 1's do the same for NAME.
    for (const char* entry : {"b3", "a2", "c1", "a1"}) {
      auto record = std::make_shared<qmRecord>();
      record->Fields.Add("NAME", kAlphaNumeric)->Value = Variant(std::string(1, entry[0]));
      record->Fields.Add("RANK", kDIcon)->Value =
          Variant(static_cast<std::int16_t>(entry[1] - '0'));
      db.Records.AddRecord(record);
    }
    db.Sort(c.key, c.az, c.key2, c.az2);
    EXPECT_EQ(Order(db), c.order);
  }
}

}  // namespace
}  // namespace quillmate
