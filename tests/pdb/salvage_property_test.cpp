// Salvaging databases whose known bytes were damaged, one byte or a burst inside one record
// at a time: no damage costs a record whose own bytes it did not touch, and no record is
// kept changed without its damage being named.
#include "support/salvage_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/field_types.h"

namespace quillmate {
namespace {

using testing::DatabaseBytes;
using testing::LaidField;
using testing::LayOutDatabase;
using testing::SalvagePropertyBroken;
using testing::StructuralBytes;
using testing::TouchedRecords;

std::vector<std::uint8_t> Text(const std::string& text) {
  return {text.begin(), text.end()};
}

// Records of differing shapes: odd and even sizes, every fixed-size type, an empty field.
std::vector<std::vector<LaidField>> VariedRecords(int count) {
  std::vector<std::vector<LaidField>> records;
  for (int i = 1; i <= count; ++i) {
    std::vector<LaidField> record = {{"NAME", kAlphaNumeric, Text("record " + std::to_string(i))}};
    if (i % 2 == 0) record.push_back({"DONE", kBoolean, {0, 1}});
    if (i % 3 != 0) record.push_back({"BORN", kDate, {0, 0, 0x10, static_cast<std::uint8_t>(i)}});
    if (i % 4 == 1) record.push_back({"NOTE", kAlphaNumeric, Text(std::string(i, 'x'))});
    if (i % 5 == 2) record.push_back({"WAKE", kTime, {0, 0, 1, 2}});
    if (i == 3) record.push_back({"EMPT", kAlphaNumeric, {}});
    records.push_back(record);
  }
  return records;
}

struct Shape {
  const char* name;
  DatabaseBytes bytes;
};

std::vector<Shape> Shapes() {
  return {{"one record", LayOutDatabase(VariedRecords(1))},
          {"two records", LayOutDatabase(VariedRecords(2))},
          {"nine records", LayOutDatabase(VariedRecords(9))}};
}

TEST(SalvageProperty, EveryDamagedByteCostsOnlyItsOwnRecordAndIsNamed) {
  const std::uint8_t masks[] = {0x01, 0x02, 0x10, 0x80, 0xFF};
  for (const Shape& shape : Shapes()) {
    ASSERT_EQ(SalvagePropertyBroken(shape.bytes, shape.bytes, {}), "") << shape.name;
    for (const std::size_t at : StructuralBytes(shape.bytes)) {
      for (const std::uint8_t mask : masks) {
        DatabaseBytes damaged = shape.bytes;
        damaged[at] ^= mask;
        EXPECT_EQ(SalvagePropertyBroken(shape.bytes, damaged, TouchedRecords(shape.bytes, {at})),
                  "")
            << shape.name << ": byte " << at << " ^ " << int{mask};
      }
    }
  }
}

// Two bytes of one record damaged at once (its entry and a size, two sizes, ...).
TEST(SalvageProperty, ABurstInsideOneRecordCostsOnlyThatRecord) {
  const DatabaseBytes intact = LayOutDatabase(VariedRecords(9));
  const std::vector<std::size_t> structure = StructuralBytes(intact);
  for (std::size_t a = 0; a < structure.size(); ++a) {
    for (std::size_t b = a + 1; b < structure.size(); ++b) {
      const std::set<std::int32_t> touched = TouchedRecords(intact, {structure[a], structure[b]});
      if (touched.size() != 1 || TouchedRecords(intact, {structure[a]}) != touched ||
          TouchedRecords(intact, {structure[b]}) != touched) {
        continue;
      }
      DatabaseBytes damaged = intact;
      damaged[structure[a]] ^= 0x01;
      damaged[structure[b]] ^= 0x10;
      EXPECT_EQ(SalvagePropertyBroken(intact, damaged, touched), "")
          << "bytes " << structure[a] << " and " << structure[b];
    }
  }
}

// Record 3's entry points 2 bytes early, into record 2, where the bytes happen to read as a
// whole record that ends just where record 4 begins. Record 2 then runs past that start:
// the file cannot tell a damaged size of record 2 from a damaged entry of record 3, so
// both are kept and named, and the intact record 2 is not lost.
TEST(SalvageProperty, AnEntryThatReadsWholeInsideItsNeighbourCostsNoIntactRecord) {
  const std::vector<std::vector<LaidField>> records = {
      {{"NAME", kBoolean, {0x00, 0x76}}},
      {{"NAME", kAlphaNumeric, Text("h")}, {"NOTE", kAlarm, {0x00, 0x02, 0x00, 0x04}}},
      {{"NAME", kTime, {0x00, 0x03, 0x02, 0x06}},
       {"NOTE", kBoolean, {0x00, 0x03}},
       {"DONE", kBoolean, {0x00, 0x06}},
       {"BORN", kDIcon, {0x00, 0x05}}},
      {{"NAME", kAlphaNumeric, Text("ab")}}};
  const DatabaseBytes intact = LayOutDatabase(records);
  const std::size_t entry3_low_byte = pdb::kHeaderSize + 2 * pdb::kRecordEntrySize + 3;
  DatabaseBytes damaged = intact;
  damaged[entry3_low_byte] = static_cast<std::uint8_t>(damaged[entry3_low_byte] - 2);
  EXPECT_EQ(SalvagePropertyBroken(intact, damaged, {3}), "");
  const testing::SalvagedRecords salvaged = testing::SalvageRecords(damaged);
  EXPECT_EQ(salvaged.records.count(2), 1u);
  EXPECT_EQ(salvaged.named, (std::set<std::int32_t>{2, 3}));
}

}  // namespace
}  // namespace quillmate
