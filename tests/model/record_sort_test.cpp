/*
 * Checks how record lists sort by one or two keys, each ascending or descending: fixed cases with
 * worked orders, direct calls to the key and comparison functions, and random lists compared with
 * a second sort. TestKey lists go through MakeRecords into records, SortRecords reorders them and
 * Order reads back their ORIG numbers, so a result is a permutation of 1..n. The sort is not
 * stable: where equal keys end up depends on the exact swaps. ReferenceSort therefore has to match
 * SortRecords in its gaps and tie rules, not just in sorted keys.
 */
#include "model/record_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/qm_records.h"
#include "model_test_support.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

// The US forms: numbers read with '.' before decimals.
const RegionalSettings kUs;

using test::ErrorNumberOf;

// A key value of a test record: absent, or a field of some type holding a value.
struct TestKey {
  // Kept beside the value because both decide the sort key: a kDINK field holding the number 5
  // sorts as empty text, not as 5.
  std::int32_t code = kAlphaNumeric;
  std::optional<Variant> value;  // nullopt: the record lacks the field
};

// Leaves value at nullopt, so MakeRecords adds no field. That differs from Of(kAlphaNumeric,
// Variant()), a present field whose empty value sorts as the number 0.
TestKey Absent() {
  return {};
}
TestKey Text(const char* text) {
  return {kAlphaNumeric, Variant(text)};
}
TestKey Number(double number) {
  return {kAlphaNumeric, Variant(number)};
}
TestKey Of(std::int32_t code, Variant value) {
  return {code, std::move(value)};
}

// Records numbered 1..n by a field ORIG, with keys in KEY1 and KEY2.
qmRecords MakeRecords(const std::vector<TestKey>& first, const std::vector<TestKey>& second = {}) {
  qmRecords records;
  for (std::size_t i = 0; i < first.size(); ++i) {
    auto record = std::make_shared<qmRecord>();
    record->Fields.Add("ORIG", kDIcon)->Value = Variant(static_cast<int>(i + 1));
    if (first[i].value) record->Fields.Add("KEY1", first[i].code)->Value = *first[i].value;
    // The second list may be shorter or empty; records past its end simply get no KEY2.
    if (i < second.size() && second[i].value) {
      record->Fields.Add("KEY2", second[i].code)->Value = *second[i].value;
    }
    records.AddRecord(record);
  }
  return records;
}

// Reads the list in its current sequence: {2, 3, 1} means the record that started second now comes
// first.
std::vector<int> Order(const qmRecords& records) {
  std::vector<int> order;
  for (const qmRecordPtr& record : records) {
    order.push_back(record->Fields.Item(Variant("ORIG"))->Value.ToInt32(kUs));
  }
  return order;
}

// The records made from these copies differ only in ORIG, so the order shows what a sort does with
// ties.
std::vector<TestKey> Repeated(const TestKey& key, int n) {
  return std::vector<TestKey>(n, key);
}

// One row: the keys to build, the four arguments of SortRecords, and the ORIG numbers expected
// afterwards.
struct SortCase {
  const char* label;
  std::vector<TestKey> first;
  std::vector<TestKey> second;
  std::string key;
  bool az;
  // Empty for a sort by the first key alone; az2 then has no effect.
  std::string key2;
  bool az2;
  std::vector<int> order;
};

class RecordSortTest : public ::testing::Test {};

// With one descending key an equal pair counts as out of order and is swapped. Four ties start as
// 1 2 3 4; gap 2 gives 3 4 1 2, then gap 1 gives 4 3 1 2, 1 4 3 2 and finally 2 1 4 3.
TEST_F(RecordSortTest, GivesTheDocumentedOrders) {
  const PicturePtr picture = test::SolidPicture(1, 1, 0, 0, 0);
  // True counts as -1 and false as 0, so true comes first when ascending. In the row with a
  // missing key, records 2 and 5 both have empty text as key, yet 5 ends up first: the gap-2 pass
  // moves 5 to third place and 2 to fourth, and gap 1 leaves an ascending tie alone.
  const SortCase cases[] = {
      {"one record", {Number(5)}, {}, "KEY1", false, "", true, {1}},
      {"ascending", {Number(3), Number(1), Number(2)}, {}, "KEY1", true, "", true, {2, 3, 1}},
      {"descending", {Number(3), Number(1), Number(2)}, {}, "KEY1", false, "", true, {1, 3, 2}},
      {"equal ascending", Repeated(Number(7), 5), {}, "KEY1", true, "", true, {1, 2, 3, 4, 5}},
      {"3 equal descending", Repeated(Number(7), 3), {}, "KEY1", false, "", true, {3, 2, 1}},
      {"4 equal descending", Repeated(Text("x"), 4), {}, "KEY1", false, "", true, {2, 1, 4, 3}},
      {"5 equal descending", Repeated(Number(7), 5), {}, "KEY1", false, "", true, {1, 2, 3, 4, 5}},
      {"numeric text before other text",
       {Text("10"), Text("9"), Text("abc")},
       {},
       "KEY1",
       true,
       "",
       true,
       {2, 1, 3}},
      {"case-blind texts",
       {Text("apple"), Text("Banana"), Text("APPLE")},
       {},
       "KEY1",
       true,
       "",
       true,
       {1, 3, 2}},
      {"true before false",
       {Of(kBoolean, Variant(false)), Of(kBoolean, Variant(true)), Of(kBoolean, Variant(false)),
        Of(kBoolean, Variant(true))},
       {},
       "KEY1",
       true,
       "",
       true,
       {2, 4, 1, 3}},
      {"missing between numbers and texts",
       {Text("pear"), Absent(), Number(4), Of(kDate, Variant::Date(36892)), Text("")},
       {},
       "KEY1",
       true,
       "",
       true,
       {3, 4, 5, 2, 1}},
      {"dates and numbers by value",
       {Of(kDate, Variant::Date(36892)), Number(40000), Of(kTime, Variant::Date(0.5)), Number(-3)},
       {},
       "KEY1",
       true,
       "",
       true,
       {4, 3, 1, 2}},
      {"empty text least among texts",
       {Text("b"), Text(""), Text("a"), Of(kAlphaNumeric, Variant())},
       {},
       "KEY1",
       true,
       "",
       true,
       {4, 2, 3, 1}},
      {"two keys, second descending",
       {Number(2), Number(1), Number(2), Number(1), Number(2)},
       {Number(10), Number(20), Number(30), Number(5), Number(20)},
       "KEY1",
       true,
       "KEY2",
       false,
       {2, 4, 3, 5, 1}},
      {"two keys, both descending",
       {Number(2), Number(1), Number(2), Number(1)},
       {Number(10), Number(20), Number(30), Number(5)},
       "KEY1",
       false,
       "KEY2",
       false,
       {3, 1, 2, 4}},
      {"two keys, first descending, second ascending",
       {Number(2), Number(1), Number(2), Number(1)},
       {Number(10), Number(20), Number(30), Number(5)},
       "KEY1",
       false,
       "KEY2",
       true,
       {1, 3, 4, 2}},
      {"two keys, both ascending",
       {Text("b"), Text("a"), Text("B"), Text("a")},
       {Number(3), Number(2), Number(1), Number(1)},
       "KEY1",
       true,
       "KEY2",
       true,
       {4, 2, 3, 1}},
      {"empty second key is one-key",
       Repeated(Number(7), 3),
       {Number(3), Number(2), Number(1)},
       "KEY1",
       false,
       "",
       true,
       {3, 2, 1}},
      {"picture key keeps the order",
       Repeated(Of(kDINK, Variant(picture)), 4),
       {},
       "KEY1",
       true,
       "",
       true,
       {1, 2, 3, 4}},
      {"unknown key keeps the order",
       {Number(3), Number(1), Number(2)},
       {},
       "NONE",
       true,
       "",
       true,
       {1, 2, 3}},
      {"empty key keeps the order",
       {Number(3), Number(1), Number(2)},
       {},
       "",
       true,
       "",
       true,
       {1, 2, 3}},
      {"key by its field key",
       {Number(3), Number(1), Number(2)},
       {},
       "id:4b455931",
       true,
       "",
       true,
       {2, 3, 1}},
      {"numeric key name finds no field",
       {Number(3), Number(1), Number(2)},
       {},
       "1234",
       true,
       "",
       true,
       {1, 2, 3}},
  };
  for (const SortCase& c : cases) {
    // Each row needs a new list, since the result for ties depends on the starting sequence.
    qmRecords records = MakeRecords(c.first, c.second);
    records.SortRecords(c.key, c.az, c.key2, c.az2);
    EXPECT_EQ(Order(records), c.order) << c.label;
  }
}

TEST_F(RecordSortTest, EmptyListStaysEmpty) {
  qmRecords records;
  records.SortRecords("KEY1", true, "", true);
  EXPECT_EQ(records.Count(), 0);
}

TEST_F(RecordSortTest, SortKeepsTheRecordObjectsAndTheStructure) {
  qmRecords records = MakeRecords({Number(2), Number(1)});
  records.Structure.Add("KEY1", kAlphaNumeric);
  // Kept to compare identity: key 2 moves this very object from position 1 to position 2, and a
  // copy there would not do.
  const qmRecordPtr first = records.Item(Variant(1));
  records.SortRecords("KEY1", true, "", true);
  EXPECT_EQ(records.Item(Variant(2)), first);
  EXPECT_EQ(records.Structure.Count(), 1);
}

TEST_F(RecordSortTest, MoreThan32767RecordsIsAnOverflowAndKeepsTheOrder) {
  std::vector<TestKey> keys;
  // Keys fall from 0 to -32767, so an ascending sort would reverse the list. Looking at both ends
  // after the error shows whether they were moved.
  for (int i = 0; i < 32768; ++i) keys.push_back(Number(-i));
  qmRecords records = MakeRecords(keys);
  EXPECT_EQ(ErrorNumberOf([&] { records.SortRecords("KEY1", true, "", true); }), 6);
  EXPECT_EQ(records.Item(Variant(1))->Fields.Item(Variant("ORIG"))->Value.ToInt32(kUs), 1);
  EXPECT_EQ(records.Item(Variant(32768))->Fields.Item(Variant("ORIG"))->Value.ToInt32(kUs), 32768);

  // 32767 records sort.
  records.Remove(Variant(1));
  // With record 1 gone the count is exactly at the limit. The least key, -32767, belongs to record
  // 32768, which must now come first.
  records.SortRecords("KEY1", true, "", true);
  EXPECT_EQ(records.Item(Variant(1))->Fields.Item(Variant("ORIG"))->Value.ToInt32(kUs), 32768);
}

// Numbers, Booleans and numeric text all become doubles, so the text 42 sorts among the numbers,
// while a date keeps its type. An empty name, a missing field or a picture code gives empty text
// rather than an error.
TEST_F(RecordSortTest, SortKeyValueByFieldContent) {
  const PicturePtr picture = test::SolidPicture(1, 1, 0, 0, 0);
  const struct {
    const char* label;
    TestKey key;
    std::string name;
    Variant expected;
  } cases[] = {
      {"empty name", Number(3), "", Variant("")},
      {"missing field", Absent(), "KEY1", Variant("")},
      {"picture field", Of(kDINK, Variant(picture)), "KEY1", Variant("")},
      {"picture field holding a number", Of(kDINK, Variant(5)), "KEY1", Variant("")},
      {"16-bit number", Of(kDIcon, Variant(std::int16_t{5})), "KEY1", Variant(5.0)},
      {"true", Of(kBoolean, Variant(true)), "KEY1", Variant(-1.0)},
      {"false", Of(kBoolean, Variant(false)), "KEY1", Variant(0.0)},
      {"empty value", Of(kAlphaNumeric, Variant()), "KEY1", Variant(0.0)},
      {"numeric text", Text("42"), "KEY1", Variant(42.0)},
      {"other text", Text("abc"), "KEY1", Variant("abc")},
      {"date", Of(kDate, Variant::Date(36892)), "KEY1", Variant::Date(36892)},
      {"by lower-case key", Text("abc"), "id:4b455931", Variant("abc")},
  };
  for (const auto& c : cases) {
    const qmRecords records = MakeRecords({c.key});
    EXPECT_EQ(SortKeyValue(*records.Item(Variant(1)), c.name, kUs), c.expected) << c.label;
  }
}

// The text "10" stands among the texts here because CompareSortKeys goes by the type it is given;
// turning numeric text into a number is the work of SortKeyValue.
TEST_F(RecordSortTest, CompareSortKeysOrdersNumbersThenEmptyTextThenTexts) {
  // Each row is strictly less than the next.
  const std::vector<Variant> ascending = {
      Variant(-5.0),    Variant::Date(0.5), Variant(1.0),  Variant::Date(36892),
      Variant(40000.0), Variant(""),        Variant("!"),  Variant("10"),
      Variant("apple"), Variant("Banana"),  Variant("zz"),
  };
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      // Every pair is tried both ways round and against itself, so the sign follows from the row
      // numbers alone.
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(CompareSortKeys(ascending[i], ascending[j]), expected) << i << " vs " << j;
    }
  }
  // The rows above are all distinct, so ties between different values need their own checks:
  // letter case and the number or date type do not separate them.
  EXPECT_EQ(CompareSortKeys(Variant("APPLE"), Variant("apple")), 0);
  EXPECT_EQ(CompareSortKeys(Variant(2.0), Variant::Date(2.0)), 0);
}

// ---- Property test against a reference written from the description, step by step ----

// The reference's own key of a record, from the test's record description.
Variant ReferenceKey(const TestKey& key) {
  // An absent value has to leave here, because the next line dereferences the optional. Testing
  // the code as well makes a picture field empty text whatever it holds.
  if (!key.value || key.code == kDINK) return Variant("");
  const Variant& value = *key.value;
  switch (value.Type()) {
    case VarType::kEmpty:
      return Variant(0.0);
    case VarType::kBool:
    case VarType::kInt16:
    case VarType::kInt32:
    case VarType::kDouble:
      return Variant(value.ToDouble(kUs));
    case VarType::kText:
      // Without this step "10" would sort before "9" as text. Text that does not parse, such as
      // "zeta", is returned unchanged.
      if (auto number = ParseNumber(value.ToText(kUs), kUs)) return Variant(*number);
      return value;
    default:
      return value;
  }
}

// -1, 0, 1 by the comparison rules.
int ReferenceCompare(const Variant& a, const Variant& b) {
  const bool a_text = a.IsText();
  const bool b_text = b.IsText();
  if (!a_text && !b_text) {
    const double x = a.ToDouble(kUs);
    const double y = b.ToDouble(kUs);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // At most one side is a number from here on, and it comes first even against empty text.
  if (!a_text) return -1;
  if (!b_text) return 1;
  const std::string x = a.ToText(kUs);
  const std::string y = b.ToText(kUs);
  // Empty text is settled before CompareTextNoCase is called: two empties tie, a single one comes
  // first.
  if (x.empty() || y.empty()) return x.empty() && y.empty() ? 0 : (x.empty() ? -1 : 1);
  const int order = CompareTextNoCase(x, y);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Whole entries are swapped, so the original position travels with its keys and gives the result
// at the end.
struct ReferenceEntry {
  Variant k1;
  Variant k2;
  int position;
};

// Tells whether l may stay before r. The last key in use settles full ties: ascending accepts
// equality, descending does not, so equal entries are then swapped. For keys (2, 10) and (2, 30),
// both descending, c1 is 0 and c2 is -1, so the answer is false and the pair changes places.
bool ReferenceInOrder(const ReferenceEntry& l, const ReferenceEntry& r, bool two_keys, bool az,
                      bool az2) {
  const int c1 = ReferenceCompare(l.k1, r.k1);
  const int c2 = ReferenceCompare(l.k2, r.k2);
  if (!two_keys) return az ? c1 <= 0 : !(c1 <= 0);
  if (az && az2) return c1 < 0 || (c1 == 0 && c2 <= 0);
  if (az && !az2) return c1 < 0 || (c1 == 0 && c2 > 0);
  if (!az && az2) return c1 > 0 || (c1 == 0 && c2 <= 0);
  return c1 > 0 || (c1 == 0 && c2 > 0);
}

std::vector<int> ReferenceSort(const std::vector<TestKey>& first,
                               const std::vector<TestKey>& second, bool two_keys, bool az,
                               bool az2) {
  const int n = static_cast<int>(first.size());
  std::vector<ReferenceEntry> table(n + 1);  // entry 0 unused: positions run from 1
  for (int i = 1; i <= n; ++i) {
    // With two keys, second must be at least as long as first; with one key it is not read.
    table[i] = {ReferenceKey(first[i - 1]), two_keys ? ReferenceKey(second[i - 1]) : Variant(""),
                i};
  }
  int gap = n;
  while (true) {
    // Five entries use gaps 2 and 1. For zero or one entry the first halving gives 0 and nothing
    // is compared.
    gap = gap / 2;
    if (gap == 0) break;
    for (int i = 1; i <= n - gap; ++i) {
      int j = i;
      do {
        // An entry that moved is compared again gap places lower. Since j falls by gap each time,
        // the loop ends even when equal keys never count as in order.
        if (ReferenceInOrder(table[j], table[j + gap], two_keys, az, az2)) break;
        std::swap(table[j], table[j + gap]);
        j = j - gap;
      } while (j > 0);
    }
  }
  std::vector<int> order;
  for (int i = 1; i <= n; ++i) order.push_back(table[i].position);
  return order;
}

// Narrow ranges and a short text list make ties frequent, and those reveal a different swap order.
// Ties also arise across types: an empty value, false and the number 0 all compare equal.
TestKey RandomKey(std::mt19937& random) {
  static const char* const kTexts[] = {"apple", "APPLE", "Banana", "banana", "cherry", "",
                                       "10",    "9",     " 3 ",    "-2.5",   "zeta",   "Zeta"};
  switch (std::uniform_int_distribution<int>(0, 7)(random)) {
    case 0:
      return Absent();
    case 1:
      return Number(std::uniform_int_distribution<int>(-3, 3)(random));
    case 2:
      return Of(
          kDIcon,
          Variant(static_cast<std::int16_t>(std::uniform_int_distribution<int>(-2, 2)(random))));
    case 3:
      return Of(kBoolean, Variant(std::uniform_int_distribution<int>(0, 1)(random) == 1));
    case 4:
      return Of(kDate, Variant::Date(std::uniform_int_distribution<int>(-2, 2)(random) * 0.5));
    case 5:
      return Of(kDINK, Variant(test::SolidPicture(1, 1, 0, 0, 0)));
    case 6:
      return Of(kAlphaNumeric, Variant());
    default:
      // The bound 11 is the last index of kTexts and must change with the list.
      return Text(kTexts[std::uniform_int_distribution<int>(0, 11)(random)]);
  }
}

TEST_F(RecordSortTest, RandomKeyListsSortInOrderAndAsTheReferenceDoes) {
  // The fixed seed repeats the same lists on each run with one standard library; another library's
  // distributions may draw different ones.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const int n = std::uniform_int_distribution<int>(0, 70)(random);
    // Odd rounds sort by two keys, even rounds by one.
    const bool two_keys = round % 2 == 1;
    const bool az = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    const bool az2 = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    std::vector<TestKey> first;
    std::vector<TestKey> second;
    for (int i = 0; i < n; ++i) {
      first.push_back(RandomKey(random));
      // Drawn in one-key rounds too, so KEY2 fields are often present there and must not affect
      // the order.
      second.push_back(RandomKey(random));
    }
    qmRecords records = MakeRecords(first, second);
    records.SortRecords("KEY1", az, two_keys ? "KEY2" : "", az2);
    const std::vector<int> order = Order(records);
    ASSERT_EQ(order, ReferenceSort(first, second, two_keys, az, az2)) << "round " << round;

    // Adjacent records are ordered by the keys in the requested directions.
    for (int i = 0; i + 1 < n; ++i) {
      // ORIG counts from 1, the key vectors from 0.
      const int l = order[i] - 1;
      const int r = order[i + 1] - 1;
      int c1 = ReferenceCompare(ReferenceKey(first[l]), ReferenceKey(first[r]));
      // Negating lets one test serve both directions: descending 3 before 1 compares as 1 and
      // becomes -1. This check does not depend on the swap sequence, so it holds apart from the
      // reference.
      if (!az) c1 = -c1;
      ASSERT_LE(c1, 0) << "round " << round << " at " << i;
      if (two_keys && c1 == 0) {
        int c2 = ReferenceCompare(ReferenceKey(second[l]), ReferenceKey(second[r]));
        if (!az2) c2 = -c2;
        ASSERT_LE(c2, 0) << "round " << round << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace quillmate
