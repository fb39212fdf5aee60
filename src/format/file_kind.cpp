#include "format/file_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "format/pdb_layout.h"

namespace quillmate {
namespace {

using namespace std::string_view_literals;

struct Signature {
  std::string_view bytes;
  const char* description;
  std::size_t zeros_at = 0;  // when above 0: four zero bytes there
};

// The signatures of files people keep beside their backups.
constexpr std::array kSignatures = {
    Signature{"\x89PNG\r\n\x1a\n"sv, "a PNG picture"},
    Signature{"\xff\xd8\xff"sv, "a JPEG picture"},
    Signature{"GIF87a"sv, "a GIF picture"},
    Signature{"GIF89a"sv, "a GIF picture"},
    // "BM", then the file's size and four reserved zero bytes, which no text holds.
    Signature{"BM"sv, "a BMP picture", 6},
    Signature{"%PDF"sv, "a PDF document"},
    Signature{"PK\x03\x04"sv, "a ZIP archive"},
};

bool Matches(std::span<const std::uint8_t> bytes, const Signature& signature) {
  const std::string_view prefix = signature.bytes;
  if (bytes.size() < prefix.size() ||
      !std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                  [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; })) {
    return false;
  }
  if (signature.zeros_at == 0) return true;
  if (bytes.size() < signature.zeros_at + 4) return false;
  const auto zeros = bytes.subspan(signature.zeros_at, 4);
  return std::all_of(zeros.begin(), zeros.end(), [](std::uint8_t b) { return b == 0; });
}

// Any Palm database holds a zero byte near its start: the record count's high byte, or the
// first record's offset's, is zero in every file the program reads; text holds none.
constexpr std::size_t kTextProbeBytes = 4096;

bool LooksLikeText(std::span<const std::uint8_t> bytes) {
  const auto probe = bytes.first(std::min(bytes.size(), kTextProbeBytes));
  return std::find(probe.begin(), probe.end(), std::uint8_t{0}) == probe.end();
}

// The application-info or sort-info offset points past `list_end`, inside the file.
bool InfoBlockAfter(std::span<const std::uint8_t> bytes, std::size_t list_end) {
  for (const std::size_t at : {pdb::kAppInfoOffset, pdb::kSortInfoOffset}) {
    std::size_t offset = 0;
    for (std::size_t k = 0; k < 4; ++k) offset = (offset << 8) | bytes[at + k];
    if (offset >= list_end && offset < bytes.size()) return true;
  }
  return false;
}

// The header's type and creator are four printable characters each, the record list fits
// in the file and the first record begins after it, inside the file. Text (a definition
// whose field names hold zero bytes) fails the last test: its bytes read as a huge offset.
bool LooksLikePalmDatabase(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < pdb::kHeaderSize) return false;
  for (std::size_t k = pdb::kTypeOffset; k < pdb::kCreatorOffset + pdb::kCodeWidth; ++k) {
    if (bytes[k] < 0x20 || bytes[k] > 0x7e) return false;
  }
  const std::size_t count =
      (std::size_t{bytes[pdb::kRecordCountOffset]} << 8) | bytes[pdb::kRecordCountOffset + 1];
  const std::size_t list_end = pdb::kHeaderSize + count * pdb::kRecordEntrySize;
  if (list_end > bytes.size()) return false;
  // Without records a database ends with its list (and two bytes of padding), or holds an
  // application-info or sort-info block after it.
  if (count == 0) return bytes.size() <= list_end + 2 || InfoBlockAfter(bytes, list_end);
  std::size_t first = 0;
  for (std::size_t k = 0; k < 4; ++k) first = (first << 8) | bytes[pdb::kHeaderSize + k];
  return first >= list_end && first <= bytes.size();
}

}  // namespace

FileKindGuess GuessFileKind(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {FileKind::kEmpty, "an empty file"};
  for (const Signature& signature : kSignatures) {
    if (Matches(bytes, signature)) {
      const bool picture = std::string_view(signature.description).ends_with("picture");
      return {picture ? FileKind::kPicture : FileKind::kDocument, signature.description};
    }
  }
  if (LooksLikeText(bytes)) return {FileKind::kText, "a text file"};
  if (LooksLikePalmDatabase(bytes)) return {FileKind::kPalmDatabase, "a Palm database"};
  return {FileKind::kBinary, "binary data"};
}

std::optional<std::string> NotADefinition(std::span<const std::uint8_t> bytes,
                                          const std::string& path) {
  const FileKindGuess guess = GuessFileKind(bytes);
  // Stored definitions may hold zero bytes (field names padded to four characters): bytes
  // of no known kind are left to the reading, which says what it misses.
  if (guess.kind == FileKind::kText || guess.kind == FileKind::kBinary) return std::nullopt;
  // Every definition begins with its first value's quotation mark; a definition's text may
  // still look like a database header, and refusing one would stop a conversion.
  if (guess.kind == FileKind::kPalmDatabase && bytes[0] == '"') return std::nullopt;
  std::string reason = "'" + path + "' is " + guess.description + ", not a definition file";
  if (guess.kind == FileKind::kPalmDatabase) {
    reason += ": to import it, give it to -i under a name ending in .pdb";
  }
  return reason;
}

std::optional<std::string> NotADatabase(std::span<const std::uint8_t> bytes,
                                        const std::string& path) {
  const FileKindGuess guess = GuessFileKind(bytes);
  switch (guess.kind) {
    case FileKind::kPicture:
    case FileKind::kDocument:
      return path + " is " + guess.description + ", not a Palm database";
    case FileKind::kText:
      // A database cut short within its header can be text still; a whole header never is.
      if (bytes.size() < pdb::kHeaderSize) break;
      return path + " is " + guess.description + ", not a Palm database";
    case FileKind::kEmpty:  // the reader says it is shorter than the header
    case FileKind::kPalmDatabase:
    case FileKind::kBinary:
      break;
  }
  return std::nullopt;
}

}  // namespace quillmate
