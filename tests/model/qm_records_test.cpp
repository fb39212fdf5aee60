/*
 * Checks a list of records, each with its own field list, and the list's Structure, a set of
 * template fields. Add builds a new record from the Structure when that has fields, otherwise from
 * the first record, otherwise with no fields; Clone copies a chosen record. FillStructure goes the
 * other way and gathers the template from the records. The copies must be independent of their
 * source, and the tests set unusual sizes, depths and pictures to show which properties each path
 * carries over. Operations that fail must leave the list as it was, and copying fields and marking
 * the selection stop with an overflow beyond 32767 items.
 */
#include "model/qm_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/bitmap_worker.h"
#include "model_test_support.h"

namespace quillmate {
namespace {

using test::ErrorNumberOf;
using test::NumberedName;
using test::SolidPicture;

// Names in list order, so one comparison checks both which fields are there and their sequence.
std::vector<std::string> NamesOf(const qmFields& fields) {
  std::vector<std::string> names;
  for (const qmFieldPtr& field : fields) names.push_back(field->Name);
  return names;
}

// Each field is text of size 4 whatever its value. Names need four characters and must differ in
// their first four, or AddField raises.
qmRecordPtr RecordWith(const std::vector<std::pair<std::string, Variant>>& values) {
  auto record = std::make_shared<qmRecord>();
  for (const auto& [name, value] : values) {
    record->Fields.AddField(name, kAlphaNumeric, 4)->Value = value;
  }
  return record;
}

// Fields equal in name, code, size and value, pictures compared by their pixels.
void ExpectSameFields(const qmFields& copy, const qmFields& source) {
  // Stops this helper when the counts differ, as the lookups by position below would then raise an
  // error. Depth is not compared, because Add and Clone treat it differently.
  ASSERT_EQ(copy.Count(), source.Count());
  for (std::int32_t i = 1; i <= source.Count(); ++i) {
    const qmFieldPtr a = copy.Item(Variant(i));
    const qmFieldPtr b = source.Item(Variant(i));
    // Equal contents are not enough: a shared field object would let a change to the copy alter
    // its source.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name, b->Name);
    EXPECT_EQ(a->Code, b->Code);
    EXPECT_EQ(a->Size, b->Size);
    if (b->Value.HoldsPicture()) {
      // Must hold before the pictures are dereferenced, so a failure ends the helper here.
      ASSERT_TRUE(a->Value.HoldsPicture()) << b->Name;
      EXPECT_NE(a->Value.ToPicture(), b->Value.ToPicture()) << "a new picture";
      EXPECT_EQ(a->Value.ToPicture()->Width(), b->Value.ToPicture()->Width());
      EXPECT_EQ(a->Value.ToPicture()->Pixels(), b->Value.ToPicture()->Pixels());
    } else {
      EXPECT_EQ(a->Value, b->Value) << b->Name;
    }
  }
}

class RecordListTest : public ::testing::Test {
 protected:
};

// Action takes differing numbers and types of arguments, or none, and yields an empty value for
// both a record and a list.
TEST_F(RecordListTest, NewRecordAndListAreEmpty) {
  qmRecord record;
  EXPECT_EQ(record.Fields.Count(), 0);
  EXPECT_FALSE(record.Selected);
  EXPECT_TRUE(record.Action(1, "two", 3.0).IsEmpty());
  qmRecords records;
  EXPECT_EQ(records.Count(), 0);
  EXPECT_EQ(records.Structure.Count(), 0);
  EXPECT_TRUE(records.Action().IsEmpty());
}

// Unlike fields, records have no names or keys, so text is refused with error 5 even when it reads
// as a number. Position 1.5 rounds to the even 2, and true counts as -1, which is out of range.
TEST_F(RecordListTest, ItemTakesPositionsOnly) {
  qmRecords records;
  const qmRecordPtr first = RecordWith({});
  records.AddRecord(first);
  records.AddRecord(RecordWith({}));
  EXPECT_EQ(records.Item(Variant(1)), first);
  EXPECT_EQ(records.Item(Variant(1.5)), records.Item(Variant(2)));
  const struct {
    Variant key;
    int error;
  } cases[] = {{Variant("1"), 5}, {Variant("ID:41414141"), 5}, {Variant(0), 9}, {Variant(3), 9},
               {Variant(-1), 9},  {Variant(true), 9}};
  // Item, Remove and Clone must fail alike and leave both records in place.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { records.Item(c.key); }), c.error);
    EXPECT_EQ(ErrorNumberOf([&] { records.Remove(c.key); }), c.error);
    EXPECT_EQ(ErrorNumberOf([&] { records.Clone(c.key); }), c.error);
    EXPECT_EQ(records.Count(), 2);
  }
  EXPECT_EQ(ErrorNumberOf([&] { records.AddRecord(nullptr); }), 5);
}

// Remaining records keep their order and identity, and RemoveAll on an empty list does nothing.
TEST_F(RecordListTest, RemoveClosesTheGapAndRemoveAllEmpties) {
  qmRecords records;
  std::vector<qmRecordPtr> added;
  for (int i = 0; i < 3; ++i) {
    added.push_back(RecordWith({}));
    records.AddRecord(added.back());
  }
  records.Remove(Variant(2));
  EXPECT_EQ(std::vector<qmRecordPtr>(records.begin(), records.end()),
            (std::vector<qmRecordPtr>{added[0], added[2]}));
  records.RemoveAll();
  EXPECT_EQ(records.Count(), 0);
  records.RemoveAll();
  EXPECT_EQ(records.Count(), 0);
}

// With neither a template nor a first record to copy, Add still appends a record and returns the
// object that the list holds.
TEST_F(RecordListTest, AddOnAnEmptyListWithoutStructureGivesARecordWithoutFields) {
  qmRecords records;
  const qmRecordPtr record = records.Add();
  EXPECT_EQ(record->Fields.Count(), 0);
  EXPECT_EQ(records.Count(), 1);
  EXPECT_EQ(records.Item(Variant(1)), record);
}

// From the Structure come name, code and value; size and depth do not, so the 30, 4 and 120 all
// turn into 1 and the picture's depth of 1 into 8.
TEST_F(RecordListTest, AddFollowsTheStructureWithSize1AndCopiedValues) {
  qmRecords records;
  records.Structure.AddField("TEXT", kAlphaNumeric, 30)->Value = Variant("x");
  records.Structure.AddField("WHEN", kDate, 4)->Value = Variant::Date(36892);
  const PicturePtr picture = SolidPicture(3, 2, 200, 10, 30);
  const qmFieldPtr pic_model = records.Structure.AddField("PICT", kDINK, 120);
  pic_model->Value = Variant(picture);
  pic_model->Depth = 1;
  // A first record with a different field shows that a Structure with fields takes precedence over
  // it.
  records.AddRecord(RecordWith({{"ZZZZ", Variant("ignored")}}));

  const qmRecordPtr record = records.Add();
  ASSERT_EQ(NamesOf(record->Fields), (std::vector<std::string>{"TEXT", "WHEN", "PICT"}));
  for (const qmFieldPtr& field : record->Fields) {
    EXPECT_EQ(field->Size, 1) << field->Name;
    EXPECT_EQ(field->Depth, 8) << field->Name;
  }
  EXPECT_EQ(record->Fields.Item(Variant("TEXT"))->Value, Variant("x"));
  EXPECT_EQ(record->Fields.Item(Variant("WHEN"))->Code, kDate);
  EXPECT_EQ(record->Fields.Item(Variant("WHEN"))->Value, Variant::Date(36892));
  const Variant copied = record->Fields.Item(Variant("PICT"))->Value;
  ASSERT_TRUE(copied.HoldsPicture());
  // The picture is duplicated: another object with the same pixels.
  EXPECT_NE(copied.ToPicture(), picture);
  EXPECT_EQ(copied.ToPicture()->Pixels(), picture->Pixels());

  // Writing to the new record must not reach the template, which later calls to Add still use.
  record->Fields.Item(Variant("TEXT"))->Value = Variant("changed");
  EXPECT_EQ(records.Structure.Item(Variant("TEXT"))->Value, Variant("x"));
  EXPECT_EQ(records.Count(), 2);
}

// Here the size is carried over, unlike with a Structure, and so is the depth of the picture
// field.
TEST_F(RecordListTest, AddWithoutStructureCopiesTheFirstRecord) {
  qmRecords records;
  const qmRecordPtr first = std::make_shared<qmRecord>();
  first->Fields.AddField("TEXT", kAlphaNumeric, 6)->Value = Variant("hello");
  first->Fields.AddField("FLAG", kBoolean, 2)->Value = Variant(true);
  const qmFieldPtr pict = first->Fields.AddField("PICT", kDINK, 300);
  pict->Value = Variant(SolidPicture(4, 4, 1, 2, 3));
  pict->Depth = 1;
  records.AddRecord(first);
  // The last record has other fields, so copying from the end of the list instead of the start
  // would show.
  records.AddRecord(RecordWith({{"OTHR", Variant("o")}}));

  const qmRecordPtr record = records.Add();
  ExpectSameFields(record->Fields, first->Fields);
  // A copied picture keeps the depth it is to be encoded at.
  EXPECT_EQ(record->Fields.Item(Variant("PICT"))->Depth, 1);
  EXPECT_EQ(record->Fields.Item(Variant("TEXT"))->Depth, 8);
  record->Fields.Item(Variant("TEXT"))->Value = Variant("bye");
  EXPECT_EQ(first->Fields.Item(Variant("TEXT"))->Value, Variant("hello"));
  // Copying the first record does not fill the Structure as a side effect.
  EXPECT_EQ(records.Structure.Count(), 0);
}

// Clone keeps sizes as Add does, but each field of the copy has depth 8, even where the source
// picture has 1.
TEST_F(RecordListTest, CloneAppendsACopyWithNewPicturesAtDepth8) {
  qmRecords records;
  const qmRecordPtr first = std::make_shared<qmRecord>();
  first->Fields.AddField("TEXT", kAlphaNumeric, 6)->Value = Variant("hello");
  first->Fields.AddField("ICON", kDIcon, 2)->Value = Variant(std::int16_t{-2});
  const qmFieldPtr pict = first->Fields.AddField("PICT", kDINK, 300);
  pict->Value = Variant(SolidPicture(2, 3, 255, 0, 0));
  pict->Depth = 1;
  records.AddRecord(first);
  records.AddRecord(RecordWith({{"OTHR", Variant("o")}}));
  records.AddRecord(RecordWith({{"THRD", Variant("t")}}));

  // Position 1 of three is cloned and the copy goes to the end, at 4, not next to its source.
  const qmRecordPtr clone = records.Clone(Variant(1));
  EXPECT_EQ(records.Count(), 4);
  EXPECT_EQ(records.Item(Variant(4)), clone);
  ExpectSameFields(clone->Fields, first->Fields);
  for (const qmFieldPtr& field : clone->Fields) EXPECT_EQ(field->Depth, 8) << field->Name;
}

// An empty value in a picture field turns into "no picture" on copying: still a picture value, but
// with no picture in it. Add from the first record, Clone and Add from the Structure must agree.
TEST_F(RecordListTest, DinkFieldWithoutAPictureCopiesAsNoPicture) {
  for (const Variant& value : {Variant(), Variant::NoPicture()}) {
    qmRecords records;
    const qmRecordPtr first = std::make_shared<qmRecord>();
    first->Fields.AddField("PICT", kDINK, 0)->Value = value;
    records.AddRecord(first);
    const qmRecordPtr added = records.Add();
    const qmRecordPtr clone = records.Clone(Variant(1));
    // Comes after the first Add on purpose, because once the Structure has a field, Add no longer
    // copies the first record.
    records.Structure.Add("PICT", kDINK)->Value = value;
    const qmRecordPtr templated = records.Add();
    for (const qmRecordPtr& copy : {added, clone, templated}) {
      const Variant copied = copy->Fields.Item(Variant("PICT"))->Value;
      EXPECT_TRUE(copied.IsPictureValue());
      EXPECT_FALSE(copied.HoldsPicture());
    }
    EXPECT_EQ(records.Count(), 4);
  }
}

// The text field ahead of the faulty one copies without trouble, so the failure comes partway
// through. Error 13 must leave no half-built record in the list.
TEST_F(RecordListTest, DinkFieldHoldingTextStopsAddAndCloneWithNothingAppended) {
  qmRecords records;
  const qmRecordPtr first = std::make_shared<qmRecord>();
  first->Fields.AddField("TEXT", kAlphaNumeric, 2)->Value = Variant("a");
  first->Fields.AddField("PICT", kDINK, 6)->Value = Variant("x.bmp");
  records.AddRecord(first);
  EXPECT_EQ(ErrorNumberOf([&] { records.Add(); }), 13);
  EXPECT_EQ(ErrorNumberOf([&] { records.Clone(Variant(1)); }), 13);
  EXPECT_EQ(records.Count(), 1);
}

TEST_F(RecordListTest, MoreThan32767FieldsToCopyIsAnOverflow) {
  qmRecords records;
  const qmRecordPtr wide = std::make_shared<qmRecord>();
  // One field more than a copy allows. Adding the fields is no error; only copying them raises 6.
  for (int i = 0; i < 32768; ++i) wide->Fields.AddField(NumberedName(i), kAlphaNumeric, 1);
  records.AddRecord(wide);
  EXPECT_EQ(ErrorNumberOf([&] { records.Add(); }), 6);
  EXPECT_EQ(ErrorNumberOf([&] { records.Clone(Variant(1)); }), 6);
  // The same limit applies when the fields come from the Structure rather than from a record.
  for (int i = 0; i < 32768; ++i) records.Structure.Add(NumberedName(i), kAlphaNumeric);
  EXPECT_EQ(ErrorNumberOf([&] { records.Add(); }), 6);
  EXPECT_EQ(records.Count(), 1);

  // 32767 fields still copy.
  wide->Fields.Remove(Variant(1));
  // Removing one field brings the record to exactly 32767, the largest count that copies.
  records.Structure.RemoveAll();
  EXPECT_EQ(records.Clone(Variant(1))->Fields.Count(), 32767);
}

// Records that already have the name keep their field, with its code and value, even though the
// call asks for another code. Only the third record and the Structure gain a field, empty and of
// size 1.
TEST_F(RecordListTest, AddFieldGivesEveryRecordTheFieldOnce) {
  qmRecords records;
  records.AddRecord(RecordWith({{"KEEP", Variant("a")}, {"NOTE", Variant("first")}}));
  records.AddRecord(RecordWith({{"NOTE", Variant("second")}}));
  records.AddRecord(RecordWith({{"KEEP", Variant("c")}}));
  records.AddField("NOTE", kDate);
  EXPECT_EQ(records.Item(Variant(1))->Fields.Item(Variant("NOTE"))->Value, Variant("first"));
  EXPECT_EQ(records.Item(Variant(2))->Fields.Item(Variant("NOTE"))->Value, Variant("second"));
  EXPECT_EQ(records.Item(Variant(1))->Fields.Item(Variant("NOTE"))->Code, kAlphaNumeric);
  const qmFieldPtr added = records.Item(Variant(3))->Fields.Item(Variant("NOTE"));
  EXPECT_TRUE(added->Value.IsEmpty());
  EXPECT_EQ(added->Size, 1);
  EXPECT_EQ(added->Code, kDate);
  EXPECT_EQ(NamesOf(records.Structure), (std::vector<std::string>{"NOTE"}));

  // Already in the structure: the structure keeps its own field.
  records.Structure.Item(Variant("NOTE"))->Value = Variant("template");
  records.AddField("NOTE", kAlphaNumeric);
  EXPECT_EQ(records.Structure.Count(), 1);
  EXPECT_EQ(records.Structure.Item(Variant("NOTE"))->Value, Variant("template"));

  // A name with no key reports nothing and changes nothing.
  records.AddField("AB", kAlphaNumeric);
  // The third record still has just KEEP and NOTE. A name of two characters is passed over in
  // silence, where adding it to a field list directly would raise error 5.
  EXPECT_EQ(records.Item(Variant(3))->Fields.Count(), 2);
  EXPECT_EQ(records.Structure.Count(), 1);
}

// Unknown names and names too short for a key are ignored, and so are records that lack the field.
// The field also leaves the Structure, or a later Add would bring it back.
TEST_F(RecordListTest, RemoveFieldTakesTheFieldFromRecordsThatHaveIt) {
  qmRecords records;
  records.AddRecord(RecordWith({{"KEEP", Variant("a")}, {"GONE", Variant("x")}}));
  records.AddRecord(RecordWith({{"KEEP", Variant("b")}}));
  records.Structure.Add("GONE", kAlphaNumeric);
  records.Structure.Add("KEEP", kAlphaNumeric);
  records.RemoveField("NONE");
  records.RemoveField("12");
  EXPECT_EQ(records.Item(Variant(1))->Fields.Count(), 2);
  EXPECT_EQ(records.Structure.Count(), 2);
  records.RemoveField("GONE");
  EXPECT_EQ(NamesOf(records.Item(Variant(1))->Fields), (std::vector<std::string>{"KEEP"}));
  EXPECT_EQ(NamesOf(records.Item(Variant(2))->Fields), (std::vector<std::string>{"KEEP"}));
  EXPECT_EQ(NamesOf(records.Structure), (std::vector<std::string>{"KEEP"}));
}

// AnySelected is false for an empty list and needs just one marked record, here the last, which
// takes a search to the end.
TEST_F(RecordListTest, SelectionMarksEveryRecord) {
  qmRecords records;
  EXPECT_FALSE(records.AnySelected());
  for (int i = 0; i < 3; ++i) records.AddRecord(RecordWith({}));
  EXPECT_FALSE(records.AnySelected());
  records.SetSelected(true);
  EXPECT_TRUE(records.AnySelected());
  for (const qmRecordPtr& record : records) EXPECT_TRUE(record->Selected);
  records.SetSelected(false);
  EXPECT_FALSE(records.AnySelected());
  records.Item(Variant(3))->Selected = true;
  EXPECT_TRUE(records.AnySelected());
}

// Only record 32768, just past the limit, is selected. A SetSelected that worked through the first
// 32767 before failing would go unnoticed at record 1, which is unselected anyway, so the mark on
// the last record is checked too. AnySelected raises 6 as well instead of answering.
TEST_F(RecordListTest, SelectionOverMoreThan32767RecordsIsAnOverflowAndChangesNothing) {
  qmRecords records;
  for (int i = 0; i < 32768; ++i) records.AddRecord(std::make_shared<qmRecord>());
  records.Item(Variant(32768))->Selected = true;
  EXPECT_EQ(ErrorNumberOf([&] { records.SetSelected(false); }), 6);
  EXPECT_EQ(ErrorNumberOf([&] { records.AnySelected(); }), 6);
  EXPECT_TRUE(records.Item(Variant(32768))->Selected);
  EXPECT_FALSE(records.Item(Variant(1))->Selected);
}

// BBBB occurs in both records with different code, size and value; the first one met decides, so
// the Structure takes the icon number 7 and size 2. PICT and CCCC follow in the order the second
// record has them.
TEST_F(RecordListTest, FillStructureIsTheUnionInOrderOfFirstAppearance) {
  qmRecords records;
  const PicturePtr picture = SolidPicture(2, 2, 4, 5, 6);
  const qmRecordPtr first = std::make_shared<qmRecord>();
  first->Fields.AddField("AAAA", kAlphaNumeric, 3)->Value = Variant("a1");
  first->Fields.AddField("BBBB", kDIcon, 2)->Value = Variant(std::int16_t{7});
  const qmRecordPtr second = std::make_shared<qmRecord>();
  second->Fields.AddField("BBBB", kAlphaNumeric, 9)->Value = Variant("b2");
  const qmFieldPtr pict = second->Fields.AddField("PICT", kDINK, 200);
  pict->Value = Variant(picture);
  pict->Depth = 1;
  second->Fields.AddField("CCCC", kDate, 4)->Value = Variant::Date(36892);
  records.AddRecord(first);
  records.AddRecord(second);

  records.FillStructure();
  EXPECT_EQ(NamesOf(records.Structure), (std::vector<std::string>{"AAAA", "BBBB", "PICT", "CCCC"}));
  const qmFieldPtr b = records.Structure.Item(Variant("BBBB"));
  EXPECT_EQ(b->Code, kDIcon);
  EXPECT_EQ(b->Size, 2);
  EXPECT_EQ(b->Value, Variant(std::int16_t{7}));
  EXPECT_NE(b, first->Fields.Item(Variant("BBBB"))) << "the structure has fields of its own";
  const qmFieldPtr p = records.Structure.Item(Variant("PICT"));
  // The field is new but its picture is shared, whereas Add and Clone duplicate pictures. Size 200
  // is carried over, depth 1 is not.
  EXPECT_EQ(p->Value.ToPicture(), picture) << "the very same picture";
  EXPECT_EQ(p->Depth, 8);
  EXPECT_EQ(p->Size, 200);

  // A second run finds each name present, so it adds nothing and keeps the same field objects.
  records.FillStructure();
  EXPECT_EQ(records.Structure.Count(), 4);
  EXPECT_EQ(records.Structure.Item(Variant("BBBB")), b);
}

// A field already in the Structure stays first and keeps its value and code; new names are
// appended after it.
TEST_F(RecordListTest, FillStructureKeepsWhatTheStructureHeld) {
  qmRecords records;
  records.Structure.AddField("BBBB", kBoolean, 2)->Value = Variant(true);
  records.AddRecord(RecordWith({{"AAAA", Variant("a")}, {"BBBB", Variant("b")}}));
  records.FillStructure();
  EXPECT_EQ(NamesOf(records.Structure), (std::vector<std::string>{"BBBB", "AAAA"}));
  EXPECT_EQ(records.Structure.Item(Variant("BBBB"))->Value, Variant(true));
}

// The name is shortened after the field was added, because AddField would refuse it. The record
// still files the field under its old key, but FillStructure goes by the current name, and skips
// it without an error.
TEST_F(RecordListTest, FillStructurePassesOverFieldsWithoutAKey) {
  qmRecords records;
  const qmRecordPtr record = RecordWith({{"AAAA", Variant("a")}, {"BBBB", Variant("b")}});
  record->Fields.Item(Variant(1))->Name = "A";  // a name too short for a key
  records.AddRecord(record);
  records.FillStructure();
  EXPECT_EQ(NamesOf(records.Structure), (std::vector<std::string>{"BBBB"}));
}

}  // namespace
}  // namespace quillmate
