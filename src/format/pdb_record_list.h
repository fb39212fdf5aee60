// The record list of a Palm database file and where its record bodies lie. A flipped bit
// in the header's record count must not hide the records: the list is read as far as the
// file holds it. A flipped bit in an entry or a size must not cost the records around it:
// this product writes the bodies one after another, so a record lies where it should when
// it ends where the next one starts, or starts where the one before it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quillmate::pdb {

// Attribute bit of a record entry: the record was deleted on the handheld (an archived
// record keeps its data).
inline constexpr std::uint8_t kDeletedRecordAttribute = 0x80;

struct RecordEntry {
  std::uint32_t offset = 0;
  std::uint8_t attributes = 0;
};

struct RecordList {
  std::vector<RecordEntry> entries;  // the entries to read, in file order
  std::size_t end = 0;               // the byte after the last entry: where the data begins
  // What is wrong with the header's record count ("its header counts -3 records, but its
  // record list holds 3"), or empty.
  std::string damage;
};

// The record list of `bytes` (at least the 78-byte header), whose header counts `stored`.
// A count the list agrees with is taken as it is; a negative count, one whose list runs
// past the end of the file or into the data, or one smaller than a list that ends exactly
// where the first record begins, is damage, and the entries that lie before the first
// record's body are read instead.
RecordList ReadRecordList(std::span<const std::uint8_t> bytes, std::int16_t stored);

// Where a record body that starts at `offset` ends, as its field count and sizes say:
// after the padding of its last field, and without it. Nothing when they do not lie inside
// the file.
struct BodyEnd {
  std::size_t padded = 0;
  std::size_t unpadded = 0;
};
std::optional<BodyEnd> BodyEndAt(std::span<const std::uint8_t> bytes, std::size_t offset);

// Where each record lies against the others. In place: it ends where the next starts (the
// last, at the end of the file or before zero bytes only), or it starts where the one
// before it ends (record 1, where the list ends) while the next record does not fit its
// own place either. Out of place: neither, so it is damaged, or its entry is. Bytes after:
// the last record starts in place, but bytes that belong to no record follow it. Bytes
// before: record 1 ends in place, but bytes that belong to no record lie between it and
// the record list. Unreadable: its field count and sizes do not lie inside the file.
// Doubtful: two neighbours that do not fit together, the first in place by its start and
// the second by its end: either the first's sizes or the second's entry is damaged, and
// nothing in the file tells which, so both are read (and named).
enum class Placement : std::uint8_t {
  kInPlace,
  kBytesAfter,
  kBytesBefore,
  kDoubtful,
  kOutOfPlace,
  kUnreadable
};

// Why a record is not in place, as damage text, and the field it names (0 for the record).
struct Misplacement {
  std::int32_t field = 0;
  std::string text;
};

class RecordPlaces {
 public:
  // Looks at every record's field count and sizes once. Records whose descriptors overlap
  // could make that quadratic, so the descriptors looked at are limited to 8 times what the
  // file can hold; the records past that limit count as unreadable.
  RecordPlaces(std::span<const std::uint8_t> bytes, const RecordList& list);
  // Record `i` (1-based).
  Placement Of(std::int32_t i) const { return placements_[static_cast<std::size_t>(i - 1)]; }
  // Why record `i` is not in place: it starts inside a record in place, the records run
  // out of order, its field descriptors or its data run past the start of the next record,
  // or bytes after its fields belong to no record.
  Misplacement Why(std::int32_t i) const;
  // The bytes that doubtful neighbours both read: the records in place may claim that
  // many more than the file holds.
  std::size_t SharedBytes() const { return shared_bytes_; }

 private:
  std::size_t Next(std::size_t k) const;
  bool EndsInPlace(std::size_t k) const;
  bool StartsInPlace(std::size_t k) const;

  std::span<const std::uint8_t> bytes_;
  const RecordList& list_;
  // Where record k's body ends, kept in 8 bytes a record; kNoEnd for an unreadable one.
  struct StoredEnd {
    std::uint32_t padded;
    std::uint32_t unpadded;
  };
  static constexpr std::uint32_t kNoEnd = 0xFFFFFFFF;
  std::optional<BodyEnd> End(std::size_t k) const {
    const StoredEnd& end = ends_[k];
    if (end.padded == kNoEnd) return std::nullopt;
    return BodyEnd{end.padded, end.unpadded};
  }

  std::vector<StoredEnd> ends_;
  std::vector<Placement> placements_;
  // (offset, index) of the records in place, sorted; made only when a record is not.
  std::vector<std::pair<std::size_t, std::size_t>> placed_starts_;
  std::vector<std::size_t> doubtful_firsts_;  // the first index of each doubtful pair, sorted
  std::size_t shared_bytes_ = 0;
};

}  // namespace quillmate::pdb
