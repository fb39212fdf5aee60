// Reading whole files into blocks of their own: large blocks (on large pages where the
// system has them) hold every byte up to their end, and the read loop copes with a file
// that is shorter or longer than its size said.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "util/error.h"
#include "util/platform/byte_block.h"
#include "util/platform/files.h"
#include "util/platform/files_system.h"

namespace quillmate {
namespace {

// Bytes that differ from place to place, so a byte read into the wrong place shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4099) % 251);
  return bytes;
}

TEST(ByteBlock, EveryByteOfSmallAndLargeBlocksCanBeWrittenAndMoved) {
  // Around the large page size (2 MiB), where blocks leave the heap and are aligned.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{4095}, (std::size_t{2} << 20) - 1,
        std::size_t{2} << 20, (std::size_t{2} << 20) + 1, (std::size_t{5} << 20) + 12345}) {
    SCOPED_TRACE(size);
    ByteBlock block(size);
    ASSERT_EQ(block.Size(), size);
    ASSERT_NE(block.Data(), nullptr);
    const std::string bytes = Pattern(size);
    if (size > 0) std::memcpy(block.Data(), bytes.data(), size);
    ByteBlock moved(std::move(block));
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(block.Data(), nullptr);
    ByteBlock assigned;
    assigned = std::move(moved);
    ASSERT_EQ(assigned.Size(), size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(assigned.Data()), size), bytes);
  }
}

TEST(ReadFileBytes, ReadsLargeFilesWhole) {
  testing::TempFolder folder;
  const std::string path = folder.File("large.pdb");
  const std::string bytes = Pattern((std::size_t{4} << 20) + 777);
  std::ofstream(path, std::ios::binary) << bytes;
  const FileBytes file = ReadFileBytes(path);
  EXPECT_EQ(file.Size(), bytes.size());
  EXPECT_EQ(file.Text(), bytes);
  EXPECT_EQ(file.Bytes().size(), bytes.size());
}

// A file whose reads give `actual` bytes, in pieces of at most `piece`.
struct FakeFile {
  std::string actual;
  std::size_t piece;
  std::size_t at = 0;
  std::size_t ReadSome(std::uint8_t* into, std::size_t room) {
    const std::size_t n = std::min({room, piece, actual.size() - at});
    std::memcpy(into, actual.data() + at, n);
    at += n;
    return n;
  }
};

TEST(ReadToEnd, TakesTheBytesTheFileHoldsWhateverItsSizeSaid) {
  struct Case {
    const char* what;
    std::uint64_t size_said;
    std::size_t actual;
    std::size_t piece;
  };
  const Case cases[] = {
      {"as said", 1000, 1000, 1 << 20},
      {"as said, in small pieces", 1000, 1000, 7},
      {"empty", 0, 0, 1 << 20},
      {"shorter than said (cut while read)", 1000, 400, 1 << 20},
      {"longer than said (grew while read)", 10, 100000, 333},
      {"grew from nothing", 0, 5000, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFile file{Pattern(c.actual), c.piece};
    const FileBytes bytes = files_system::ReadToEnd(
        "x.pdb", c.size_said, 1 << 20,
        [&](std::uint8_t* into, std::size_t room) { return file.ReadSome(into, room); });
    EXPECT_EQ(bytes.Text(), file.actual);
  }
}

TEST(ReadToEnd, RefusesAFileLargerThanTheLimitBeforeOrWhileReadingIt) {
  struct Case {
    const char* what;
    std::uint64_t size_said;
    std::size_t actual;
  };
  const Case cases[] = {
      {"said to be larger", 1001, 1001},
      {"grew past the limit", 10, 1001},
      {"grew past the limit from its very size", 1000, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFile file{Pattern(c.actual), 1 << 20};
    int number = 0;
    std::string description;
    try {
      files_system::ReadToEnd(
          "x.pdb", c.size_said, 1000,
          [&](std::uint8_t* into, std::size_t room) { return file.ReadSome(into, room); });
    } catch (const QmError& e) {
      number = e.Number();
      description = e.Description();
    }
    EXPECT_EQ(number, err::kPathFileAccess);
    EXPECT_NE(description.find("'x.pdb'"), std::string::npos) << description;
    EXPECT_NE(description.find("limit of 1000 bytes"), std::string::npos) << description;
  }
  // Exactly at the limit is still read.
  FakeFile exact{Pattern(1000), 1 << 20};
  EXPECT_EQ(files_system::ReadToEnd(
                "x.pdb", 1000, 1000,
                [&](std::uint8_t* into, std::size_t room) { return exact.ReadSome(into, room); })
                .Size(),
            1000u);
}

}  // namespace
}  // namespace quillmate
