// Field names written into the descriptors when records differ in their names, their
// order or their number of fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/qm_field.h"
#include "pdb/qm_database.h"
#include "pdb_test_support.h"
#include "util/platform/code_page.h"

namespace quillmate {
namespace {

using Names = std::vector<std::string>;

TEST(DescriptorNames, EachRecordKeepsItsOwnNames) {
  // Neighbouring records repeat, swap, drop and extend each other's names, with an empty record in
  // between, so descriptors carried over from an earlier record would show up as wrong bytes or a
  // wrong count.
  const std::vector<Names> records = {
      {"AAAA", "BBBB"},
      {"AAAA", "BBBB"},
      {"BBBB", "AAAA"},
      {"AAAA"},
      {},
      {"CCCC", "BBBB", "DDDD"},
      {"CCCC", "BBBB", "DDDD"},
      {"\xC3\x89"
       "123",
       "LONGER NAME", std::string("AB\0D", 4)},
      {"AAAA", "BBBB", "DDDD"},
  };
  qmDatabase db;
  for (const Names& names : records) {
    auto record = std::make_shared<qmRecord>();
    for (const std::string& name : names) {
      record->Fields.Add(name, kAlphaNumeric)->Value = Variant("v");
    }
    db.Records.AddRecord(record);
  }
  const testing_pdb::Bytes file = db.SaveDatabaseByteStream();

  // The descriptors' name bytes, read straight from the file.
  std::size_t entry = 78;
  for (std::size_t r = 0; r < records.size(); ++r, entry += 8) {
    SCOPED_TRACE("record " + std::to_string(r + 1));
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
    // would reach the sign bit.
    const std::size_t body = (std::size_t{file[entry]} << 24) |
                             (std::size_t{file[entry + 1]} << 16) |
                             (std::size_t{file[entry + 2]} << 8) | file[entry + 3];
    const std::size_t count = (std::size_t{file[body]} << 8) | file[body + 1];
    // Stops the test on a wrong count, because the loop below indexes records[r] by it.
    ASSERT_EQ(count, records[r].size());
    for (std::size_t f = 0; f < count; ++f) {
      // A descriptor takes 8 bytes after the 2-byte count and starts with its name: field 2 (f =
      // 1) has its name at body + 10 to body + 13.
      const std::string bytes(file.begin() + static_cast<std::ptrdiff_t>(body + 2 + 8 * f),
                              file.begin() + static_cast<std::ptrdiff_t>(body + 6 + 8 * f));
      // Conversion comes before the cut: the name starting with \xC3\x89 is five bytes long, and
      // cutting it first would lose its last digit.
      std::string expected = CodePage().ToAnsi(records[r][f]).substr(0, 4);
      expected.resize(4, '\0');
      EXPECT_EQ(bytes, expected) << "field " << f + 1;
    }
  }
}

}  // namespace
}  // namespace quillmate
