#include "format/file_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillmate {
namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A database header named "Notes", type DATA, creator QLMT, with `records` entries whose
// bodies start right after the list (two bytes each: no fields).
std::string DatabaseBytes(std::uint16_t records) {
  std::string bytes =
      "Notes" + std::string(27, '\0') + std::string(28, '\0') + "DATAQLMT" + std::string(8, '\0');
  bytes += {static_cast<char>(records >> 8), static_cast<char>(records)};
  const std::uint32_t first_body = 78 + 8u * records;
  for (std::uint16_t i = 0; i < records; ++i) {
    const std::uint32_t at = first_body + 2u * i;
    bytes += {static_cast<char>(at >> 24),
              static_cast<char>(at >> 16),
              static_cast<char>(at >> 8),
              static_cast<char>(at),
              0,
              0,
              0,
              static_cast<char>(i + 1)};
  }
  return bytes + std::string(2u * records, '\0');
}

struct KindCase {
  const char* id;
  std::string bytes;
  FileKind kind;
  std::string description;
};

TEST(FileKind, TellsEachKindFromItsFirstBytes) {
  const std::vector<KindCase> cases = {
      {"empty", "", FileKind::kEmpty, "an empty file"},
      {"PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, FileKind::kPicture, "a PNG picture"},
      {"JPEG", "\xff\xd8\xff\xe0\0\x10JFIF"s, FileKind::kPicture, "a JPEG picture"},
      {"GIF", "GIF89a\x01\0\x01\0"s, FileKind::kPicture, "a GIF picture"},
      {"BMP", "BM\x46\0\0\0\0\0\0\0\x36\0\0\0"s, FileKind::kPicture, "a BMP picture"},
      {"text beginning with BM", "BMW,Audi\r\n", FileKind::kText, "a text file"},
      {"PDF", "%PDF-1.4\n", FileKind::kDocument, "a PDF document"},
      {"ZIP", "PK\x03\x04\x14\0"s, FileKind::kDocument, "a ZIP archive"},
      {"definition", "\"a.txt\"\r\n\"a.pdb\"\r\n\"Db\",\"DATA\",\"QLMT\",1\r\n\"Name\",0\r\n",
       FileKind::kText, "a text file"},
      {"database without records", DatabaseBytes(0), FileKind::kPalmDatabase, "a Palm database"},
      {"database of three records", DatabaseBytes(3), FileKind::kPalmDatabase, "a Palm database"},
      {"database cut inside its record list", DatabaseBytes(3).substr(0, 90), FileKind::kBinary,
       "binary data"},
      {"header shorter than 78 bytes", "SHORT\0\0\0"s, FileKind::kBinary, "binary data"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.id);
    const FileKindGuess guess = GuessFileKind(BytesOf(c.bytes));
    EXPECT_EQ(guess.kind, c.kind);
    EXPECT_EQ(guess.description, c.description);
  }
}

TEST(FileKind, RefusesAsADefinitionOnlyWhatNoDefinitionCanBe) {
  // A definition saved with field names padded by zero bytes is read as before.
  const std::string padded =
      "\"a.txt\"\r\n\"a.pdb\"\r\n\"Db\",\"DATA\",\"QLMT\",2\r\n"
      "\"Qty\0\",0,\"Name\",0\r\n"s;
  ASSERT_EQ(GuessFileKind(BytesOf(padded)).kind, FileKind::kBinary);
  EXPECT_EQ(NotADefinition(BytesOf(padded), "d.xdf"), std::nullopt);
  EXPECT_EQ(NotADefinition(BytesOf("\"a.txt\"\r\n"), "d.xdf"), std::nullopt);
  EXPECT_EQ(NotADefinition(BytesOf(""), "d.xdf"),
            "'d.xdf' is an empty file, not a definition file");
  EXPECT_EQ(NotADefinition(BytesOf(DatabaseBytes(1)), "Orders.bak"),
            "'Orders.bak' is a Palm database, not a definition file: to import it, give it to "
            "-i under a name ending in .pdb");
  EXPECT_EQ(NotADefinition(BytesOf("\x89PNG\r\n\x1a\n"), "p.png"),
            "'p.png' is a PNG picture, not a definition file");
  // A definition whose text happens to hold printable type and creator bytes and a zero
  // record count where a header keeps them (a fuzzer found one, saved by the program).
  std::string lookalike = "\"a\"\r\n\"" + std::string(50, 'x') + "\"\r\n\"DATAQLMT\"";
  lookalike.resize(76, 'y');
  lookalike += "\0\0\",\"Qty\0\",0\r\n"s;
  ASSERT_EQ(lookalike.substr(60, 8), "DATAQLMT");
  EXPECT_EQ(NotADefinition(BytesOf(lookalike), "d.xdf"), std::nullopt);
  EXPECT_NE(GuessFileKind(BytesOf(lookalike)).kind, FileKind::kPalmDatabase);
}

TEST(FileKind, RefusesAsADatabaseWhatIsPlainlyNone) {
  EXPECT_EQ(NotADatabase(BytesOf(DatabaseBytes(2)), "d.pdb"), std::nullopt);
  // Damaged or foreign bytes are for the reader, which names the damaged place.
  EXPECT_EQ(NotADatabase(BytesOf("SHORT\0\0\0"s), "d.pdb"), std::nullopt);
  // Empty, or text shorter than a header: a database cut short may look so.
  EXPECT_EQ(NotADatabase(BytesOf(""), "d.pdb"), std::nullopt);
  EXPECT_EQ(NotADatabase(BytesOf("Orders"), "d.pdb"), std::nullopt);
  EXPECT_EQ(NotADatabase(BytesOf("\"/home/me/Palm/Orders.txt\"\r\n\"/home/me/Palm/Orders.pdb\"\r\n"
                                 "\"Orders\",\"DATA\",\"QLMT\",2\r\n\"Name\",0,\"Qty\",4\r\n"),
                         "d.pdb"),
            "d.pdb is a text file, not a Palm database");
  EXPECT_EQ(NotADatabase(BytesOf("%PDF-1.4\n"), "d.pdb"),
            "d.pdb is a PDF document, not a Palm database");
}

}  // namespace
}  // namespace quillmate
