/*
 * Checks an ordered list of fields that can be searched by position, by name or by a key made from
 * the first four characters of the name. One table of lookup values runs through reading, testing
 * for existence, defaulting and removing, so these paths must agree on what is found. The key is
 * set when a field is added and depends on the code page in the list's settings. Adding and
 * removing must keep positions and keys in step, in short lists as well as in long ones that use a
 * hash index. Fields are shared objects: the list and its copies hand out the same pointers.
 */
#include "model/qm_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/qm_records.h"
#include "model_test_support.h"
#include "util/platform/code_page.h"

namespace quillmate {
namespace {

using test::ErrorNumberOf;
using test::NumberedName;

// The length is given because the string would otherwise stop at the first zero character and be
// too short for a key.
const std::string kZeroFilledAB("AB\0\0", 4);

// Changes ASCII letters only, which is enough for the hexadecimal digits and the ID prefix of a
// key.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// NAME, 1234, AB with two zero characters, name: in this order.
qmFields SampleList() {
  qmFields fields;
  fields.AddField("NAME", kAlphaNumeric, 10);
  fields.AddField("1234", kDIcon, 2);
  fields.AddField(kZeroFilledAB, kBoolean, 2);
  fields.AddField("name", kDate, 4);
  return fields;
}

// An empty found_name marks a failing lookup; no field in the sample list has an empty name, so
// the two cannot be confused.
struct LookupCase {
  const char* label;
  Variant key;
  std::string found_name;  // empty: the lookup fails
  int error;               // the error Item raises when it fails
};

// Numbers are positions from 1, rounded with halves to even: 2.5 finds field 2 and 3.5 finds field
// 4. Numeric text is refused with error 5 even when a field bears that name, so "1234" is
// reachable by position or key. A key ignores the case of its digits, a name does not. A zero
// character adds one digit, so AB with two zeros has the key 41 42 0 0, and the padded form
// 41420000 finds nothing.
const std::vector<LookupCase>& LookupCases() {
  static const std::vector<LookupCase> cases = {
      {"position 1", Variant(1), "NAME", 0},
      {"16-bit position", Variant(std::int16_t{2}), "1234", 0},
      {"position 4", Variant(4.0), "name", 0},
      {"position 2.5 rounds to even", Variant(2.5), "1234", 0},
      {"position 3.5 rounds to even", Variant(3.5), "name", 0},
      {"position 0", Variant(0), "", 9},
      {"position past the end", Variant(5), "", 9},
      {"negative position", Variant(-1), "", 9},
      {"true is -1", Variant(true), "", 9},
      {"empty is 0", Variant(), "", 9},
      {"huge position", Variant(1e300), "", 9},
      {"numeric text", Variant("2"), "", 5},
      {"numeric text naming a field", Variant("1234"), "", 5},
      {"numeric text with blanks", Variant(" 1 "), "", 5},
      {"key", Variant("ID:31323334"), "1234", 0},
      {"lower-case key", Variant("id:4e414d45"), "NAME", 0},
      {"mixed-case key", Variant("Id:6E616d65"), "name", 0},
      {"key of zero characters", Variant("ID:414200"), kZeroFilledAB, 0},
      {"key missing a digit", Variant("ID:4E414D4"), "", 5},
      {"key with padding", Variant("ID:41420000"), "", 5},
      {"name", Variant("NAME"), "NAME", 0},
      {"name differing in case", Variant("name"), "name", 0},
      {"name in mixed case", Variant("Name"), "", 5},
      {"longer name, first four count", Variant("NAMELESS"), "NAME", 0},
      {"name with zero characters", Variant(kZeroFilledAB), kZeroFilledAB, 0},
      {"short name", Variant("AB"), "", 5},
      {"empty text", Variant(""), "", 5},
      {"missing name", Variant("QQQQ"), "", 5},
  };
  return cases;
}

// Failures split in two: a position outside 1 to 4 raises 9, and text that leads to no field
// raises 5.
TEST(FieldLookupTest, ItemFindsByPositionKeyOrNameOrRaises) {
  const qmFields fields = SampleList();
  for (const LookupCase& c : LookupCases()) {
    if (c.found_name.empty()) {
      EXPECT_EQ(ErrorNumberOf([&] { fields.Item(c.key); }), c.error) << c.label;
    } else {
      EXPECT_EQ(fields.Item(c.key)->Name, c.found_name) << c.label;
    }
  }
}

// On a miss TryItem gives null, while ItemDef gives a new field with initial settings that carries
// the default as its value.
TEST(FieldLookupTest, ExistsItemDefAndTryItemAgreeWithItemAndNeverFail) {
  const qmFields fields = SampleList();
  for (const LookupCase& c : LookupCases()) {
    const bool found = !c.found_name.empty();
    EXPECT_EQ(fields.Exists(c.key), found) << c.label;
    const qmFieldPtr tried = fields.TryItem(c.key);
    const qmFieldPtr with_default = fields.ItemDef(c.key, Variant("x"));
    if (found) {
      EXPECT_EQ(tried, fields.Item(c.key)) << c.label;
      EXPECT_EQ(with_default, fields.Item(c.key)) << c.label;
    } else {
      EXPECT_EQ(tried, nullptr) << c.label;
      ASSERT_NE(with_default, nullptr) << c.label;
      EXPECT_EQ(with_default->Value, Variant("x")) << c.label;
      EXPECT_EQ(with_default->Name, "") << c.label;
      EXPECT_EQ(with_default->Code, 0) << c.label;
      EXPECT_EQ(with_default->Size, 0) << c.label;
      EXPECT_EQ(with_default->Depth, 8) << c.label;
    }
    // The field made for a default is not added to the list, so the count must stay the same.
    EXPECT_EQ(fields.Count(), 4) << c.label;
  }
}

// A picture has no meaning as a position or a name. Exists and ItemDef treat it as a miss, and
// Item raises an error whose number is left open here.
TEST(FieldLookupTest, APictureAsLookupArgumentFindsNothing) {
  const qmFields fields = SampleList();
  const Variant picture(test::SolidPicture(1, 1, 0, 0, 0));
  EXPECT_FALSE(fields.Exists(picture));
  EXPECT_EQ(fields.ItemDef(picture, Variant())->Name, "");
  EXPECT_NE(ErrorNumberOf([&] { fields.Item(picture); }), 0);
}

TEST(FieldLookupTest, RemoveTakesOutTheFieldTheLookupFinds) {
  for (const LookupCase& c : LookupCases()) {
    // A new list for each case, since a successful removal shifts the positions the later cases
    // count on.
    qmFields fields = SampleList();
    if (c.found_name.empty()) {
      EXPECT_EQ(ErrorNumberOf([&] { fields.Remove(c.key); }), c.error) << c.label;
      EXPECT_EQ(fields.Count(), 4) << c.label;
      continue;
    }
    // Fetched before the removal so the loop can prove that this very object is gone, not merely
    // one field fewer.
    const qmFieldPtr doomed = fields.Item(c.key);
    fields.Remove(c.key);
    EXPECT_EQ(fields.Count(), 3) << c.label;
    for (const qmFieldPtr& field : fields) EXPECT_NE(field, doomed) << c.label;
    // The key must go together with the field, or a later lookup would still reach it. NAME and
    // name have different keys, so removing one does not hide the other.
    EXPECT_FALSE(fields.Exists(Variant(FieldKey(c.found_name, CodePage())))) << c.label;
  }
}

// Positions are not kept: once field 2 is gone, the former field 3 answers to position 2.
TEST(FieldListTest, RemovingClosesTheGap) {
  qmFields fields = SampleList();
  fields.Remove(Variant(2));
  std::vector<std::string> names;
  for (const qmFieldPtr& field : fields) names.push_back(field->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"NAME", kZeroFilledAB, "name"}));
  EXPECT_EQ(fields.Item(Variant(2))->Name, kZeroFilledAB);
}

// Add takes no size and gives the field size 1; AddField sets the size it is passed.
TEST(FieldListTest, AddFieldAndAddSetNameCodeAndSize) {
  qmFields fields;
  const qmFieldPtr added = fields.AddField("Cost", kDIcon, 2);
  const qmFieldPtr plain = fields.Add("Note", kAlphaNumeric);
  EXPECT_EQ(added->Name, "Cost");
  EXPECT_EQ(added->Code, kDIcon);
  EXPECT_EQ(added->Size, 2);
  EXPECT_TRUE(added->Value.IsEmpty());
  EXPECT_EQ(added->Depth, 8);
  EXPECT_EQ(plain->Size, 1);
  EXPECT_EQ(fields.Count(), 2);
  // The list holds the very objects it returned.
  EXPECT_EQ(fields.Item(Variant(1)), added);
  // A change made through the returned pointer must show in the list, because both refer to one
  // object.
  added->Value = Variant("changed");
  EXPECT_EQ(fields.Item(Variant("Cost"))->Value, Variant("changed"));
}

// Codes below 16 add one digit, so different names can share a key: 41 1 41 41 and 41 14 14 1 both
// run together as 4114141. NAME and NAMES collide because only four characters count. The add that
// fails leaves the first field in place.
TEST(FieldListTest, KeysThatCollideAreRefusedWithError457) {
  const struct {
    std::string first;
    std::string second;
  } cases[] = {
      {"\x41\x01\x41\x41", "\x41\x14\x14\x01"},
      {"NAME", "NAMES"},
      {"Name", "Name"},
  };
  for (const auto& c : cases) {
    qmFields fields;
    const qmFieldPtr first = fields.AddField(c.first, kAlphaNumeric, 3);
    EXPECT_EQ(ErrorNumberOf([&] { fields.AddField(c.second, kDate, 4); }), 457);
    EXPECT_EQ(ErrorNumberOf([&] { fields.Add(c.second, kDate); }), 457);
    EXPECT_EQ(fields.Count(), 1);
    EXPECT_EQ(fields.Item(Variant(c.second)), first);
    // AddFieldIfNew reports a taken key by returning null instead of raising 457.
    EXPECT_EQ(fields.AddFieldIfNew(c.second, kDate, 4), nullptr);
  }
}

// A name without a key is an error for AddFieldIfNew as well; its null result stands for a
// duplicate, not for a bad name.
TEST(FieldListTest, ShortNamesAreRefusedWithError5AndNothingIsAdded) {
  qmFields fields;
  EXPECT_EQ(ErrorNumberOf([&] { fields.AddField("ABC", kAlphaNumeric, 4); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Add("", kAlphaNumeric); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { fields.AddFieldIfNew("A", kAlphaNumeric, 1); }), 5);
  EXPECT_EQ(fields.Count(), 0);
}

// Renaming a field does not refile it. The list still finds it under OLDN, in FindKey too, and
// knows nothing of NEWN.
TEST(FieldListTest, KeyIsFixedWhenTheFieldIsAdded) {
  qmFields fields;
  const qmFieldPtr field = fields.Add("OLDN", kAlphaNumeric);
  field->Name = "NEWN";
  EXPECT_EQ(fields.Item(Variant("OLDN")), field);
  EXPECT_FALSE(fields.Exists(Variant("NEWN")));
  EXPECT_EQ(fields.FindKey("id:4f4c444e"), field);
  EXPECT_EQ(fields.FindKey(FieldKey("NEWN", CodePage())), nullptr);
}

// Adding NAME afterwards shows that the old keys were cleared too; a leftover key would make it a
// duplicate with error 457.
TEST(FieldListTest, RemoveAllEmptiesTheListAndAcceptsAnEmptyList) {
  qmFields fields = SampleList();
  fields.RemoveAll();
  EXPECT_EQ(fields.Count(), 0);
  EXPECT_EQ(fields.begin(), fields.end());
  fields.RemoveAll();
  EXPECT_EQ(fields.Count(), 0);
  fields.Add("NAME", kAlphaNumeric);
  EXPECT_EQ(fields.Count(), 1);
}

// The same picture object comes back, not a copy of its pixels.
TEST(FieldListTest, ItemDefKeepsAPictureDefaultByReference) {
  const qmFields fields = SampleList();
  const PicturePtr picture = test::SolidPicture(2, 1, 5, 6, 7);
  const qmFieldPtr field = fields.ItemDef(Variant("NONE"), Variant(picture));
  EXPECT_EQ(field->Value.ToPicture(), picture);
  EXPECT_EQ(fields.Count(), 4);
}

// Long lists switch to a hash index; every path must keep it in step with the list.
TEST(LongFieldListTest, EveryFieldStaysReachableThroughAddsAndRemoves) {
  // NumberedName gives distinct four-character names for this range, so none of the adds can
  // collide by key.
  constexpr int kFields = 32767;
  qmFields fields;
  for (int i = 0; i < kFields; ++i) fields.AddField(NumberedName(i), kDIcon, 2);
  ASSERT_EQ(fields.Count(), kFields);
  // The last and the first name are tried as duplicates, to show that both ends of the long list
  // are indexed.
  EXPECT_EQ(ErrorNumberOf([&] { fields.Add(NumberedName(kFields - 1), kDIcon); }), 457);
  EXPECT_EQ(fields.AddFieldIfNew(NumberedName(0), kDIcon, 2), nullptr);

  // Remove every third of the first fields, by name, key and position in turn.
  constexpr int kThinned = 1800;
  std::vector<std::string> kept;
  int removed = 0;
  for (int i = 0; i < kFields; ++i) {
    const std::string name = NumberedName(i);
    if (i >= kThinned || i % 3 != 0) {
      kept.push_back(name);
      continue;
    }
    // Only multiples of 3 get here, so the default case is a remainder of 6. The position allows
    // for the removals so far: at i = 6, fields 0 and 3 are gone, the list begins 1, 2, 4, 5, 6,
    // and 6 - 2 + 1 = 5 is the place of field 6.
    switch (i % 9) {
      case 0:
        fields.Remove(Variant(name));
        break;
      case 3:
        fields.Remove(Variant(Lower(FieldKey(name, CodePage()))));
        break;
      default:
        fields.Remove(Variant(i - removed + 1));
        break;
    }
    ++removed;
  }
  // 600 of the first 1800 fields are gone, which leaves 32167.
  ASSERT_EQ(fields.Count(), static_cast<std::int32_t>(kept.size()));
  // Looks each field up by name and by position and requires the same object, so an index whose
  // positions had not moved down with the removals would fail here.
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const qmFieldPtr by_name = fields.Item(Variant(kept[i]));
    ASSERT_EQ(by_name->Name, kept[i]);
    ASSERT_EQ(fields.Item(Variant(static_cast<int>(i + 1))), by_name);
  }
  for (int i = 0; i < kThinned; i += 3) ASSERT_FALSE(fields.Exists(Variant(NumberedName(i))));

  // Removed names can be added again.
  fields.Add(NumberedName(0), kAlphaNumeric);
  // A name added again goes to the end of the list, not back to its former place.
  EXPECT_EQ(fields.Item(Variant(fields.Count()))->Name, NumberedName(0));
  EXPECT_EQ(fields.Item(Variant(NumberedName(0)))->Code, kAlphaNumeric);

  // A copy of the list shares the fields and finds them alike.
  const qmFields copy = fields;
  EXPECT_EQ(copy.Item(Variant(kept.back())), fields.Item(Variant(kept.back())));

  // Thinned out in one pass, then emptied by removing the first field over and over.
  const std::int32_t before = fields.Count();
  // The last character of a numbered name is i modulo 64, so an A there marks the multiples of 64.
  // With those thinned out earlier missing and AAAA added again, 503 fields stay. The result is
  // the number removed, hence the sum with the new count.
  const std::int32_t removed_at_once =
      fields.RemoveWhere([](const qmField& field) { return field.Name[3] != 'A'; });
  ASSERT_EQ(removed_at_once + fields.Count(), before);
  ASSERT_GT(fields.Count(), 100);
  for (const qmFieldPtr& field : fields) {
    ASSERT_EQ(field->Name[3], 'A');
    ASSERT_EQ(fields.Item(Variant(field->Name)), field);
  }
  EXPECT_FALSE(fields.Exists(Variant(kept.back())));
  // Kept as a string, since the loop below empties the list. Removing position 1 each time shifts
  // all the remaining fields, the hardest case for an index that stores positions.
  const std::string last = fields.Item(Variant(fields.Count()))->Name;
  while (fields.Count() > 0) fields.Remove(Variant(1));
  EXPECT_FALSE(fields.Exists(Variant(last)));
  // Would raise 457 if the index had kept the key of the removed field.
  fields.Add(last, kDate);
  EXPECT_EQ(fields.Item(Variant(last))->Code, kDate);
}

// The predicate may match one, none or all of the fields; the result is the number removed, and
// both positions and keys must follow.
TEST(FieldListTest, RemoveWhereKeepsTheOthersInOrder) {
  qmFields fields = SampleList();
  EXPECT_EQ(fields.RemoveWhere([](const qmField& field) { return field.Code == kDIcon; }), 1);
  EXPECT_EQ(fields.RemoveWhere([](const qmField&) { return false; }), 0);
  std::vector<std::string> names;
  for (const qmFieldPtr& field : fields) names.push_back(field->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"NAME", kZeroFilledAB, "name"}));
  EXPECT_FALSE(fields.Exists(Variant("ID:31323334")));
  EXPECT_EQ(fields.Item(Variant(2))->Name, kZeroFilledAB);
  EXPECT_EQ(fields.RemoveWhere([](const qmField&) { return true; }), 3);
  EXPECT_EQ(fields.Count(), 0);
}

}  // namespace
}  // namespace quillmate

namespace quillmate {
namespace {

// Keys of more than 15 hexadecimal digits (double-byte characters) are held apart from the
// packed short ones; both kinds must be found, refused as duplicates and removed alike, in
// short lists and in lists long enough to be indexed.
class LongKeyTest : public ::testing::Test {
 protected:
  // Lists filed under the keys of CP932.
  const SettingsPtr cp932_ =
      std::make_shared<const Settings>(Settings{CodePage::Named("CP932"), RegionalSettings{}});
  // The code page the lists of this fixture use, for working out an expected key with FieldKey
  // directly.
  const CodePage& CodePage932() const { return cp932_->code_page; }
};

TEST_F(LongKeyTest, LongAndShortKeysLiveSideBySide) {
  // HIRAGANA LETTER A, I, U, E: 82A0 82A2 82A4 82A6 in Shift-JIS.
  const std::string hiragana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88";
  // The first round has no padding and stays a short list; the second adds 20 fields to reach the
  // indexed form.
  for (int padding : {0, 20}) {
    qmFields fields(cp932_);
    fields.Add("AAAA", kAlphaNumeric);
    const qmFieldPtr long_one = fields.Add(hiragana, kAlphaNumeric);
    for (int i = 0; i < padding; ++i)
      fields.Add(std::string(1, static_cast<char>('a' + i)) + "xyz", kAlphaNumeric);
    const qmFieldPtr short_one = fields.Add("ZZZZ", kAlphaNumeric);
    // Four double-byte characters give 16 digits, one more than a packed key can take. If this did
    // not hold, the rest would not exercise long keys.
    ASSERT_EQ(FieldKey(hiragana, CodePage932()), "ID:82A082A282A482A6");

    EXPECT_EQ(fields.Item(Variant(hiragana)), long_one) << padding;
    EXPECT_EQ(fields.FindKey("id:82a082a282a482a6"), long_one) << padding;
    // These 15 digits are the start of the long key and just fit the packed form, so a match by
    // prefix would show here.
    EXPECT_EQ(fields.FindKey("ID:82A082A282A482A"), nullptr) << "one digit short";
    EXPECT_EQ(fields.Item(Variant("ID:5A5A5A5A")), short_one) << padding;
    EXPECT_EQ(fields.AddFieldIfNew(hiragana, kDate, 4), nullptr) << padding;

    fields.Remove(Variant("AAAA"));
    // Removing AAAA moves the long-keyed field from position 2 to 1, so its entry must be
    // renumbered as well.
    EXPECT_EQ(fields.Item(Variant(1)), long_one) << padding;
    // Compares addresses so that exactly this field goes, whatever its name.
    EXPECT_EQ(fields.RemoveWhere([&](const qmField& f) { return &f == short_one.get(); }), 1);
    EXPECT_FALSE(fields.Exists(Variant("ZZZZ"))) << padding;
    EXPECT_EQ(fields.Item(Variant(hiragana)), long_one) << padding;
    fields.Remove(Variant(hiragana));
    EXPECT_FALSE(fields.Exists(Variant(hiragana))) << padding;
    EXPECT_EQ(fields.Count(), padding);
  }
}

TEST_F(LongKeyTest, LeadingZeroDigitsKeepKeysApart) {
  // U+0001 gives the one digit "1", "0" is 30: "ID:1303030" is not "ID:13030300" etc.
  qmFields fields(cp932_);
  // The literal is split because a hexadecimal escape takes in all the digits that follow; written
  // as one piece, the zeros would become part of the escape.
  const qmFieldPtr a = fields.Add(std::string("\x01") + "000", kAlphaNumeric);
  EXPECT_EQ(fields.FindKey("ID:1303030"), a);
  // As numbers these keys equal 1303030, so the count of digits has to be part of the comparison.
  EXPECT_EQ(fields.FindKey("ID:01303030"), nullptr);
  EXPECT_EQ(fields.FindKey("ID:001303030"), nullptr);
  // Names are matched through the same key, whichever way it is made.
  EXPECT_EQ(fields.Item(Variant(std::string("\x01") + "000")), a);
  EXPECT_EQ(fields.Item(Variant(std::string("\x01") + "000 and more")), a);
  EXPECT_EQ(fields.AddFieldIfNew(std::string("\x01") + "000x", kDate, 4), nullptr);
  EXPECT_FALSE(fields.Exists(Variant(std::string("\x02") + "000")));
}

}  // namespace
}  // namespace quillmate

namespace quillmate {
namespace {

// A list files its fields under the keys of its own settings' code page; copies of it and
// the records a record list makes keep those settings.
TEST(ListSettingsTest, KeysFollowTheCodePageOfTheListsSettings) {
  const std::string hiragana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88";
  qmFields plain;
  // Each of the four characters becomes '?', which is 3F, so the key no longer tells one kana name
  // from another.
  const qmFieldPtr unmapped = plain.Add(hiragana, kAlphaNumeric);
  EXPECT_EQ(plain.FindKey("ID:3F3F3F3F"), unmapped) << "windows-1252 has no kana: '?'";

  const SettingsPtr cp932 =
      std::make_shared<const Settings>(Settings{CodePage::Named("CP932"), RegionalSettings{}});
  // The same name under CP932 gets a key with two bytes per character, and the '?' key must then
  // find nothing.
  qmFields japanese(cp932);
  const qmFieldPtr kana = japanese.Add(hiragana, kAlphaNumeric);
  EXPECT_EQ(japanese.FindKey("ID:82A082A282A482A6"), kana);
  EXPECT_EQ(japanese.FindKey("ID:3F3F3F3F"), nullptr);

  // A copy that fell back to default settings would compute other keys for the names it already
  // holds.
  const qmFields copy = japanese;
  EXPECT_EQ(copy.ListSettings().code_page.Name(), "CP932");
  qmRecords records(cp932);
  EXPECT_EQ(records.Add()->Fields.ListSettings().code_page.Name(), "CP932");
  // Compares the pointers: the record shares the settings object itself, not an equal copy.
  EXPECT_EQ(records.NewRecord()->Fields.SharedSettings(), cp932);
}

// A date used as a lookup value reads as its text in the list's regional settings.
TEST(ListSettingsTest, LookupValuesReadByTheListsRegionalSettings) {
  RegionalSettings german;
  // Only the date order and separator differ from the default list below, so the same day must
  // lead to two different names.
  german.short_date = "dd.MM.yyyy";
  const SettingsPtr settings = std::make_shared<const Settings>(Settings{CodePage(), german});
  qmFields fields(settings);
  const qmFieldPtr dotted = fields.Add("03.01.1900", kAlphaNumeric);
  qmFields us;
  const qmFieldPtr slashed = us.Add("1/3/1900", kAlphaNumeric);
  // Day 4 reads as 03.01.1900 in one list and 1/3/1900 in the other. Four characters count for the
  // key, so the lookups go by "03.0" and "1/3/".
  const Variant day = Variant::Date(4);  // 1900-01-03
  EXPECT_EQ(fields.TryItem(day), dotted);
  EXPECT_EQ(us.TryItem(day), slashed);
}

}  // namespace
}  // namespace quillmate
