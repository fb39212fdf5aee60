// The writer keeps the bytes of the field names it has met: whatever order and number of
// names the records hold, each descriptor must carry its own field's name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/field_types.h"
#include "format/pdb_reader.h"
#include "format/pdb_writer.h"
#include "util/platform/code_page.h"

namespace quillmate {
namespace {

using Record = std::vector<std::string>;  // the names of its fields, in order

// The records written and read back: the name bytes of each field, as the reader sees them.
std::vector<std::vector<std::string>> WrittenNames(const std::vector<Record>& records,
                                                   const CodePage& code_page) {
  PdbWriterHeader header;
  header.name = "Names";
  header.type = "DATA";
  header.creator = "QMte";
  PdbWriter writer(header, code_page);
  for (const Record& record : records) {
    writer.BeginRecord(record.size());
    for (const std::string& name : record) {
      writer.BeginField(name, kAlphaNumeric).push_back(0);
      writer.EndField();
    }
    writer.EndRecord();
  }
  const std::vector<std::uint8_t> bytes = writer.Bytes();
  PdbReader reader(bytes, "names.pdb", code_page);
  reader.BeginPass();
  std::vector<std::vector<std::string>> read;
  for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) {  // records count from 1
    EXPECT_TRUE(reader.ReadRecord(i));
    auto& names = read.emplace_back();
    for (const FieldView& field : reader.Fields()) {
      names.emplace_back(field.name_bytes.begin(), field.name_bytes.end());
    }
  }
  return read;
}

std::string Padded(std::string bytes) {
  bytes.resize(4, '\0');
  return bytes;
}

TEST(DescriptorNames, EachFieldCarriesItsOwnNameWhereverItStands) {
  const CodePage code_page = CodePage::Named("CP1252");
  // Names move between positions as empty fields are left out, and come back.
  const std::vector<Record> records = {
      {"Name", "Café", "Day"}, {"Café", "Day"}, {"Day", "Name"}, {"Name", "Café", "Day"}};
  const std::vector<std::vector<std::string>> expected = {{"Name", "Caf\xE9", Padded("Day")},
                                                          {"Caf\xE9", Padded("Day")},
                                                          {Padded("Day"), "Name"},
                                                          {"Name", "Caf\xE9", Padded("Day")}};
  EXPECT_EQ(WrittenNames(records, code_page), expected);
}

TEST(DescriptorNames, MoreNamesThanAreKeptStillCarryTheirOwn) {
  const CodePage code_page;
  std::vector<Record> records;
  std::vector<std::vector<std::string>> expected;
  for (int i = 0; i < 150; ++i) {
    const std::string name = "N" + std::to_string(i);
    records.push_back({name, "Same"});
    expected.push_back({Padded(name), "Same"});
  }
  EXPECT_EQ(WrittenNames(records, code_page), expected);
}

}  // namespace
}  // namespace quillmate
