// The writer's only clock is the time its caller gives: the same records written at the
// same time make the same file, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "format/field_types.h"
#include "format/pdb_writer.h"

namespace quillmate {
namespace {

std::vector<std::uint8_t> TwoRecordsWrittenAt(DateTime written_at) {
  PdbWriterHeader header;
  header.name = "Clock";
  header.type = "DATA";
  header.creator = "QMte";
  header.written_at = written_at;
  const CodePage code_page;  // the writer keeps it while it writes
  PdbWriter writer(header, code_page);
  for (int record = 0; record < 2; ++record) {
    writer.BeginRecord(1);
    writer.BeginField("Note", kAlphaNumeric).push_back(0);
    writer.EndField();
    writer.EndRecord();
  }
  return writer.Bytes();
}

TEST(PdbWriterClock, TheSameTimeMakesTheSameFileAndTheTimeSeedsTheUniqueIds) {
  const DateTime noon = 45000.5;  // 2023-03-15 12:00:00
  const std::vector<std::uint8_t> first = TwoRecordsWrittenAt(noon);
  EXPECT_EQ(TwoRecordsWrittenAt(noon), first);

  // Half a day is a seed of 500000 (0x07A120); the records' IDs follow it.
  ASSERT_GE(first.size(), 94u);
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 68, first.begin() + 72),
            (std::vector<std::uint8_t>{0x00, 0x07, 0xA1, 0x20}));
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 83, first.begin() + 86),
            (std::vector<std::uint8_t>{0x07, 0xA1, 0x21}));
  EXPECT_EQ(std::vector<std::uint8_t>(first.begin() + 91, first.begin() + 94),
            (std::vector<std::uint8_t>{0x07, 0xA1, 0x22}));

  const std::vector<std::uint8_t> later = TwoRecordsWrittenAt(noon + 1.0 / 24);
  ASSERT_EQ(later.size(), first.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != later[i]) differing.push_back(i);
  }
  for (const std::size_t i : differing) {
    EXPECT_TRUE((i >= 68 && i < 72) || (i >= 83 && i < 86) || (i >= 91 && i < 94)) << i;
  }
  EXPECT_FALSE(differing.empty());
}

}  // namespace
}  // namespace quillmate
