/*
 * Checks how a list is filled from one field of each record, and how QLMT opens, creates and lists
 * databases. NamesDatabase builds records in memory, ListLoad drives a SortedTestList through the
 * ListObject interface, and Shown turns the result into one string to compare. Because the list
 * sorts as it inserts, an item's place says nothing about its record; the record's position
 * travels as item data, set at the index that NewIndex reports after an AddItem. The QLMT tests go
 * through files in a temporary folder instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bitmap/bitmap_worker.h"
#include "model/qm_field.h"
#include "pdb/list_object.h"
#include "pdb/qlmt.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// A list that keeps its items sorted by their text, as a sorted list box does.
class SortedTestList : public ListObject {
 public:
  // The text is the sort key; data holds the 1-based position of the record the item came from.
  struct Item {
    std::string text;
    std::int32_t data = 0;
  };

  // Both indexes go back to -1, meaning no item, and the call is counted so that a test can
  // require exactly one clearing per load.
  void Clear() override {
    items.clear();
    new_index = -1;
    list_index = -1;
    ++clear_calls;
  }
  void AddItem(const Variant& item) override {
    const std::string text = item.ToText(RegionalSettings{});
    // upper_bound puts an item after those that compare equal, so equal texts keep their order of
    // arrival: "Pear" from record 1 stays ahead of "pear" from record 3.
    const auto at = std::upper_bound(
        items.begin(), items.end(), text,
        [](const std::string& t, const Item& i) { return CompareTextNoCase(t, i.text) < 0; });
    // The index is taken before the insertion, which may move the items to new memory and leave
    // the iterator invalid.
    new_index = static_cast<int>(at - items.begin());
    items.insert(at, Item{text, 0});
  }
  int NewIndex() const override { return new_index; }
  // at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
  // size_t and is caught the same way.
  void SetItemData(int index, std::int32_t data) override {
    items.at(static_cast<std::size_t>(index)).data = data;
  }
  int ListCount() const override { return static_cast<int>(items.size()); }
  std::string List(int index) const override {
    return items.at(static_cast<std::size_t>(index)).text;
  }
  // Stored without a range check, so a test sees exactly the index it was given.
  void SetListIndex(int index) override { list_index = index; }

  std::vector<Item> items;
  int new_index = -1;
  int list_index = -1;
  int clear_calls = 0;
};

// Builds one record per name in the given order, so names[i] belongs to record i + 1. Nothing is
// written to disk.
std::unique_ptr<qmDatabase> NamesDatabase(const std::vector<std::string>& names) {
  auto db = std::make_unique<qmDatabase>();
  for (const std::string& name : names) {
    auto record = std::make_shared<qmRecord>();
    record->Fields.Add("NAME", kAlphaNumeric)->Value = Variant(name);
    db->Records.AddRecord(record);
  }
  return db;
}

// Writes each item as text, "=", data and a space, in list order. The space also follows the last
// item, which is why the expected strings end in one.
std::string Shown(const SortedTestList& list) {
  std::string out;
  for (const auto& item : list.items) out += item.text + "=" + std::to_string(item.data) + " ";
  return out;
}

class ListLoadTest : public ::testing::Test {};

TEST_F(ListLoadTest, ItemsCarryTheirRecordPositionAndTheInitialValueIsSelected) {
  // In the first case "b" goes in with data 1, "a" lands ahead of it with data 2 and "c" goes last
  // with data 3. The selected index counts from 0 in the sorted list, while the data counts
  // records from 1. "PEAR" matches two items, and the first of them, index 1, is selected.
  const struct {
    std::vector<std::string> names;
    std::string initial;
    std::string shown;
    int selected;
  } cases[] = {
      {{"b", "a", "c"}, "A", "a=2 b=1 c=3 ", 0},  // comparison ignores case
      {{"b", "a", "c"}, "C", "a=2 b=1 c=3 ", 2},
      {{"b", "a", "c"}, "zz", "a=2 b=1 c=3 ", 0},  // no match: the first item
      {{"Pear", "apple", "pear"}, "PEAR", "apple=2 Pear=1 pear=3 ", 1},
      {{}, "a", "", -1},  // no records: empty, nothing selected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    const auto db = NamesDatabase(c.names);
    SortedTestList list;
    // An item left from earlier use: without a clearing before the load, "stale=9" would appear in
    // the shown text.
    list.items.push_back({"stale", 9});
    db->ListLoad(list, "NAME", c.initial);
    EXPECT_EQ(list.clear_calls, 1);
    EXPECT_EQ(Shown(list), c.shown);
    EXPECT_EQ(list.list_index, c.selected);
  }
}

TEST_F(ListLoadTest, ItemIsTheValueItselfNotItsTextValue) {
  auto db = std::make_unique<qmDatabase>();
  auto record = std::make_shared<qmRecord>();
  record->Fields.Add("FLAG", kBoolean)->Value = Variant(true);
  db->Records.AddRecord(record);
  SortedTestList list;
  db->ListLoad(list, "FLAG", "");
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].text, "True");  // TextValue would give "TRUE"
}

TEST_F(ListLoadTest, RecordWithoutTheFieldStopsWithErrorFive) {
  auto db = NamesDatabase({"a"});
  auto other = std::make_shared<qmRecord>();
  other->Fields.Add("CITY", kAlphaNumeric)->Value = Variant("x");
  db->Records.AddRecord(other);
  SortedTestList list;
  // Record 1 is added before record 2 turns out to lack NAME, so the error leaves one item in the
  // list. The selection is still the -1 set by Clear, which shows that it is made only after the
  // records have been gone through.
  const auto error = testing_pdb::ErrorOf([&] { db->ListLoad(list, "NAME", "a"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 5);
  EXPECT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.list_index, -1);
}

TEST_F(ListLoadTest, QlmtListLoadOpensTheFile) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("names.pdb");
  NamesDatabase({"b", "a", "c"})->SaveDatabase(path);
  QLMT qlmt;
  SortedTestList list;
  // "b" is record 1 but sorts second, so the selected index is 1 while its item data is also 1.
  qlmt.ListLoad(list, path, "NAME", "b");
  EXPECT_EQ(Shown(list), "a=2 b=1 c=3 ");
  EXPECT_EQ(list.list_index, 1);

  const auto error =
      testing_pdb::ErrorOf([&] { qlmt.ListLoad(list, folder.File("none.pdb"), "NAME", "b"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 1);
}

class QlmtTest : public ListLoadTest {};

TEST_F(QlmtTest, BuildStructureFillsTheStructureFromTheRecords) {
  testing_pdb::TempFolder folder;
  const std::string path = folder.File("s.pdb");
  // BBBB occurs in both records with different values, 1 and 2, which lets the test tell which
  // record supplies the structure's entry.
  testing_pdb::WriteFileBytes(path, testing_pdb::BuildPdb({
                                        {{"AAAA", kAlphaNumeric, testing_pdb::Hex("61 00")},
                                         {"BBBB", kDIcon, testing_pdb::Hex("00 01")}},
                                        {{"BBBB", kDIcon, testing_pdb::Hex("00 02")},
                                         {"CCCC", kBoolean, testing_pdb::Hex("00 01")}},
                                    }));
  QLMT qlmt;
  EXPECT_TRUE(qlmt.BuildStructure);
  const auto db = qlmt.OpenDatabase(path);
  // Four fields give three entries: a name is taken once, in the order first met, and BBBB keeps
  // the value 1 from the first record.
  ASSERT_EQ(db->Structure().Count(), 3);
  EXPECT_EQ(db->Structure().Item(Variant(1))->Name, "AAAA");
  EXPECT_EQ(db->Structure().Item(Variant(2))->Name, "BBBB");
  EXPECT_TRUE(db->Structure().Item(Variant(2))->Value == Variant(std::int16_t{1}));
  EXPECT_EQ(db->Structure().Item(Variant(3))->Name, "CCCC");

  // The flag is consulted at each opening, so the same QLMT object leaves the structure empty from
  // here on.
  qlmt.BuildStructure = false;
  EXPECT_EQ(qlmt.OpenDatabase(path)->Structure().Count(), 0);
}

TEST_F(QlmtTest, OpenDatabaseOfAMissingFileRaisesTheReadersError) {
  testing_pdb::TempFolder folder;
  QLMT qlmt;
  std::unique_ptr<qmDatabase> db;
  // The assignment happens only if OpenDatabase returns, so db stays null when it throws.
  const auto error = testing_pdb::ErrorOf([&] { db = qlmt.OpenDatabase(folder.File("x.pdb")); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), 1);
  EXPECT_EQ(error->Description(), "File not found: " + folder.File("x.pdb"));
  EXPECT_EQ(db, nullptr);
}

TEST_F(QlmtTest, NewDatabaseIsEmptyAndNewEachTime) {
  QLMT qlmt;
  const auto a = qlmt.NewDatabase();
  const auto b = qlmt.NewDatabase();
  // Both databases are alive here, so equal addresses could only mean that the same object was
  // handed out twice.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Records.Count(), 0);
  EXPECT_EQ(a->Structure().Count(), 0);
  EXPECT_EQ(a->Name(), "");
  EXPECT_EQ(a->Creator(), "");
  EXPECT_EQ(a->DataType, "");
  EXPECT_EQ(a->Version, 0);
  EXPECT_EQ(a->Mods, 0);
}

}  // namespace
}  // namespace quillmate
