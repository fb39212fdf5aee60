#include "format/pdb_record_list.h"

#include <algorithm>
#include <iterator>

#include "format/pdb_layout.h"
#include "util/byte_order.h"

namespace quillmate::pdb {
namespace {

std::size_t ListEnd(std::size_t entries) {
  return kHeaderSize + kRecordEntrySize * entries;
}

RecordEntry EntryAt(std::span<const std::uint8_t> bytes, std::size_t index) {
  const std::size_t at = ListEnd(index);
  return {ReadBigEndianU32(bytes, at + kEntryOffsetField), bytes[at + kEntryUniqueIdField]};
}

std::string Records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

// The entries that lie before the first record's body: each entry read lowers the end of
// the list to its body's offset, unless that offset points back into the list or the
// header (a damaged entry).
std::size_t EntriesBeforeTheData(std::span<const std::uint8_t> bytes) {
  std::size_t limit = bytes.size();
  std::size_t count = 0;
  while (ListEnd(count + 1) <= limit) {
    const std::uint32_t offset = EntryAt(bytes, count).offset;
    ++count;
    if (offset >= ListEnd(count)) limit = std::min<std::size_t>(limit, offset);
  }
  return count;
}

std::string Byte(std::size_t at) {
  return "byte " + std::to_string(at);
}

}  // namespace

RecordList ReadRecordList(std::span<const std::uint8_t> bytes, std::int16_t stored) {
  const std::size_t found = EntriesBeforeTheData(bytes);
  // A list that ends exactly where its first record begins is what this product writes.
  const bool exact = found > 0 && EntryAt(bytes, 0).offset == ListEnd(found);
  std::size_t count = found;
  RecordList list;
  const auto counted = static_cast<std::size_t>(std::max<std::int16_t>(stored, 0));
  const bool fits = ListEnd(counted) <= bytes.size();
  // Entries past the real list are read from the first record's body. When the entries
  // past those found all point past the list, inside the file and in order, the list is
  // as long as the header says and the first entry is the damaged one.
  const auto in_order = [&](std::size_t from, std::size_t to, std::size_t entries) {
    std::size_t previous = 0;
    for (std::size_t k = from; k < to; ++k) {
      const std::uint32_t offset = EntryAt(bytes, k).offset;
      if (offset < ListEnd(entries) || offset >= bytes.size() || offset < previous) return false;
      previous = offset;
    }
    return true;
  };
  const bool rest_in_order = fits && in_order(found, counted, counted);
  if (stored < 0) {
    list.damage =
        "its header counts " + Records(stored) + "; its record list holds " + std::to_string(found);
  } else if (!fits) {
    list.damage = "its record list runs past the end of the file (its header counts " +
                  Records(stored) + "; the file holds " + std::to_string(found) + ")";
  } else if (exact && found > counted && in_order(counted, found, found)) {
    list.damage = "its header counts " + Records(stored) + ", but its record list holds " +
                  std::to_string(found);
  } else if (exact && found < counted && !rest_in_order) {
    list.damage = "its record list runs into the data (its header counts " + Records(stored) +
                  ", but record 1 starts at " + Byte(EntryAt(bytes, 0).offset) + ", after " +
                  std::to_string(found) + " entries)";
  } else {
    count = counted;
  }
  list.entries.reserve(count);
  for (std::size_t k = 0; k < count; ++k) list.entries.push_back(EntryAt(bytes, k));
  list.end = ListEnd(count);
  return list;
}

namespace {

// BodyEndAt, counting the descriptors it looks at against `left`.
std::optional<BodyEnd> BodyEndWithin(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     std::size_t& left) {
  if (offset > bytes.size() || bytes.size() - offset < kFieldCountSize) return std::nullopt;
  const std::int16_t fields = ReadBigEndianInt16(bytes, offset);
  if (fields < 0) return std::nullopt;
  std::size_t p = offset + kFieldCountSize;
  const std::size_t descriptors = kFieldDescriptorSize * static_cast<std::size_t>(fields);
  if (bytes.size() - p < descriptors || static_cast<std::size_t>(fields) > left) {
    return std::nullopt;
  }
  left -= static_cast<std::size_t>(fields);
  BodyEnd end{p + descriptors, p + descriptors};
  for (std::int16_t j = 0; j < fields; ++j, p += kFieldDescriptorSize) {
    const std::int16_t size = ReadBigEndianInt16(bytes, p + kDescriptorSizeOffset);
    if (size < 0) return std::nullopt;
    end.unpadded = end.padded + static_cast<std::size_t>(size);
    end.padded = end.unpadded + static_cast<std::size_t>(size % 2);
  }
  if (end.unpadded > bytes.size()) return std::nullopt;
  return end;
}

}  // namespace

std::optional<BodyEnd> BodyEndAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::size_t left = bytes.size();
  return BodyEndWithin(bytes, offset, left);
}

RecordPlaces::RecordPlaces(std::span<const std::uint8_t> bytes, const RecordList& list)
    : bytes_(bytes), list_(list) {
  const std::size_t n = list.entries.size();
  // The records of a whole file hold at most one descriptor per 8 bytes; each damaged one
  // may look at as many again.
  std::size_t left = bytes.size() + 4096;
  ends_.reserve(n);
  for (const RecordEntry& entry : list.entries) {
    const std::optional<BodyEnd> end =
        entry.offset >= list.end ? BodyEndWithin(bytes, entry.offset, left) : std::nullopt;
    // An end past 4 GiB (no database file is that large) counts as unreadable.
    if (end && end->padded < kNoEnd) {
      ends_.push_back(
          {static_cast<std::uint32_t>(end->padded), static_cast<std::uint32_t>(end->unpadded)});
    } else {
      ends_.push_back({kNoEnd, kNoEnd});
    }
  }
  placements_.assign(n, Placement::kOutOfPlace);
  for (std::size_t k = 0; k < n; ++k) {
    if (!End(k)) {
      placements_[k] = Placement::kUnreadable;
    } else if (EndsInPlace(k)) {
      // Bytes between the list and record 1 (but the 2 zero bytes other tools leave there).
      const std::size_t offset = list.entries[k].offset;
      const bool gap_before =
          k == 0 && offset != list.end &&
          !(offset == list.end + 2 && bytes[offset - 1] == 0 && bytes[offset - 2] == 0);
      placements_[k] = gap_before ? Placement::kBytesBefore : Placement::kInPlace;
    } else if (StartsInPlace(k)) {
      // A record that does not end where the next starts keeps its place by its start
      // only when the next record is out of its own place too (its entry is the damaged
      // one).
      if (k + 1 == n) {
        placements_[k] = Placement::kBytesAfter;
      } else if (!EndsInPlace(k + 1)) {
        placements_[k] = Placement::kInPlace;
      }
    }
  }
  // A record in place by its start whose next is in place by its end, the two not fitting
  // together: a damaged size of the first, or a damaged entry of the second pointing at
  // bytes that happen to read whole (its own bytes damaged too, maybe), look the same.
  // Nothing tells which, so both are read, and the intact one is kept whichever it is. The
  // first may run no further than the second, so no byte is read by more than two records.
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (placements_[k] != Placement::kOutOfPlace || !StartsInPlace(k) ||
        placements_[k + 1] != Placement::kInPlace || !EndsInPlace(k + 1) ||
        End(k)->padded > Next(k + 1) || list.entries[k + 1].offset < list.entries[k].offset) {
      continue;
    }
    placements_[k] = Placement::kDoubtful;
    placements_[k + 1] = Placement::kDoubtful;
    doubtful_firsts_.push_back(k);
    const std::size_t second = list.entries[k + 1].offset;
    if (End(k)->padded > second) shared_bytes_ += End(k)->padded - second;
  }
  // Only a record out of place asks where the others lie (Why).
  if (std::all_of(placements_.begin(), placements_.end(),
                  [](Placement p) { return p == Placement::kInPlace; })) {
    return;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (placements_[k] == Placement::kInPlace || placements_[k] == Placement::kBytesBefore) {
      placed_starts_.emplace_back(list.entries[k].offset, k);
    }
  }
  std::sort(placed_starts_.begin(), placed_starts_.end());
}

std::size_t RecordPlaces::Next(std::size_t k) const {
  return k + 1 < list_.entries.size() ? list_.entries[k + 1].offset : bytes_.size();
}

bool RecordPlaces::EndsInPlace(std::size_t k) const {
  if (!End(k)) return false;
  // An entry that repeats the offset of an entry before it in place is the damaged one.
  if (k > 0 && list_.entries[k].offset == list_.entries[k - 1].offset && StartsInPlace(k - 1)) {
    return false;
  }
  const std::size_t next = Next(k);
  if (next == End(k)->padded || next == End(k)->unpadded) return true;
  // After the last record, zero bytes only (a transfer may pad a file so), when it starts
  // in place.
  return k + 1 == list_.entries.size() && End(k)->padded < next && StartsInPlace(k) &&
         std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(End(k)->padded), bytes_.end(),
                     [](std::uint8_t b) { return b == 0; });
}

bool RecordPlaces::StartsInPlace(std::size_t k) const {
  const std::size_t offset = list_.entries[k].offset;
  if (k == 0) return offset == list_.end;
  return End(k - 1) && (offset == End(k - 1)->padded || offset == End(k - 1)->unpadded);
}

Misplacement RecordPlaces::Why(std::int32_t i) const {
  const auto k = static_cast<std::size_t>(i - 1);
  const std::string record = "record " + std::to_string(i);
  const bool last = k + 1 == list_.entries.size();
  const std::string next_record = "record " + std::to_string(i + 1);
  const std::size_t offset = list_.entries[k].offset;
  if (placements_[k] == Placement::kDoubtful) {
    const bool first = std::binary_search(doubtful_firsts_.begin(), doubtful_firsts_.end(), k);
    const std::size_t a = first ? k : k - 1;  // the first of the two
    const std::size_t second = list_.entries[a + 1].offset;
    return {0, "record " + std::to_string(a + 1) + "'s fields end at " + Byte(End(a)->padded) +
                   ", but record " + std::to_string(a + 2) + " starts at " + Byte(second) +
                   ": the size of a field of record " + std::to_string(a + 1) +
                   " or the place of record " + std::to_string(a + 2) +
                   " is damaged; both are kept, check " + record};
  }
  // The record in place that starts last at or before this one.
  const auto after = std::upper_bound(placed_starts_.begin(), placed_starts_.end(),
                                      std::make_pair(offset, list_.entries.size()));
  if (after != placed_starts_.begin()) {
    const auto [start, j] = *std::prev(after);
    if (j != k && offset < End(j)->padded) {
      return {0, record + " starts inside record " + std::to_string(j + 1) + ", at " +
                     Byte(offset) + " (the records overlap)"};
    }
  }
  if (placements_[k] == Placement::kBytesBefore) {
    return {0, record + " starts at " + Byte(offset) + ", " + std::to_string(offset - list_.end) +
                   " bytes after the record list ends"};
  }
  const std::size_t next = Next(k);
  if (!last && next < offset) {
    return {0, record + ": " + next_record + " starts before it, at " + Byte(next) +
                   " (the records run out of order)"};
  }
  const std::optional<BodyEnd> end = End(k);
  if (!end) return {0, record + " does not lie where the record list says"};
  if (end->unpadded > next) {
    const std::int16_t fields = ReadBigEndianInt16(bytes_, offset);
    std::size_t data =
        offset + kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(fields);
    if (data > next) {
      return {0, record + ": its field descriptors run past the start of " + next_record + " at " +
                     Byte(next)};
    }
    for (std::int16_t j = 0; j < fields; ++j) {
      const std::size_t descriptor =
          offset + kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(j);
      const auto size =
          static_cast<std::size_t>(ReadBigEndianInt16(bytes_, descriptor + kDescriptorSizeOffset));
      if (data + size > next) {
        return {j + 1, record + ", field " + std::to_string(j + 1) +
                           ": its data runs past the start of " + next_record + " at " +
                           Byte(next)};
      }
      data += size + size % 2;
    }
  }
  if (last) {
    return {0, record + ": its fields end at " + Byte(end->padded) + ", but the file goes on for " +
                   std::to_string(next - end->padded) + " bytes that belong to no record"};
  }
  return {0, record + ": its fields end at " + Byte(end->padded) + ", but " + next_record +
                 " starts at " + Byte(next)};
}

}  // namespace quillmate::pdb
