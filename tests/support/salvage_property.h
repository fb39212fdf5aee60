// What salvaging promises for a database whose known bytes were damaged: every record whose
// own bytes (its entry and its body) were not touched is kept, exactly as in the intact
// file, and a kept record that differs from the intact file's is named by the damage told.
// Shared by the property test and the fuzz target, so it uses no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "format/pdb_layout.h"
#include "format/pdb_reader.h"
#include "util/byte_order.h"
#include "util/error.h"

namespace quillmate::testing {

using DatabaseBytes = std::vector<std::uint8_t>;

// One field as the writer lays it out.
struct LaidField {
  std::string name;  // 4 bytes, zero-filled
  std::int16_t code = 0;
  std::vector<std::uint8_t> data;
};

// A database laid out as this product writes it: header, entries, bodies one after another,
// each field's data padded to an even size.
inline DatabaseBytes LayOutDatabase(const std::vector<std::vector<LaidField>>& records) {
  using namespace pdb;
  DatabaseBytes out(kHeaderSize, 0);
  const std::string name = "Damaged";
  std::copy(name.begin(), name.end(), out.begin());
  out[kAttributesOffset + 1] = 0x08;
  const std::string codes = "DATAQMte";
  std::copy(codes.begin(), codes.end(), out.begin() + kTypeOffset);
  const auto put = [](DatabaseBytes& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int k = 0; k < width; ++k) {
      bytes[at + static_cast<std::size_t>(k)] =
          static_cast<std::uint8_t>(value >> (8 * (width - 1 - k)));
    }
  };
  put(out, kRecordCountOffset, static_cast<std::uint32_t>(records.size()), 2);
  DatabaseBytes bodies;
  const std::size_t first = kHeaderSize + kRecordEntrySize * records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    DatabaseBytes entry(kRecordEntrySize, 0);
    put(entry, 0, static_cast<std::uint32_t>(first + bodies.size()), 4);
    put(entry, 4, static_cast<std::uint32_t>(i + 1), 4);
    out.insert(out.end(), entry.begin(), entry.end());
    DatabaseBytes head(kFieldCountSize + kFieldDescriptorSize * records[i].size(), 0);
    put(head, 0, static_cast<std::uint32_t>(records[i].size()), 2);
    for (std::size_t j = 0; j < records[i].size(); ++j) {
      const LaidField& f = records[i][j];
      const std::size_t d = kFieldCountSize + kFieldDescriptorSize * j;
      for (std::size_t c = 0; c < 4 && c < f.name.size(); ++c) {
        head[d + c] = static_cast<std::uint8_t>(f.name[c]);
      }
      put(head, d + kDescriptorCodeOffset, static_cast<std::uint16_t>(f.code), 2);
      put(head, d + kDescriptorSizeOffset, static_cast<std::uint32_t>(f.data.size()), 2);
    }
    bodies.insert(bodies.end(), head.begin(), head.end());
    for (const LaidField& f : records[i]) {
      bodies.insert(bodies.end(), f.data.begin(), f.data.end());
      if (f.data.size() % 2 != 0) bodies.push_back(0);
    }
  }
  out.insert(out.end(), bodies.begin(), bodies.end());
  return out;
}

// The bytes whose damage the layout can show: the record count, the sort-info offset
// (an application-info offset that points anywhere but into the records refuses the file
// as encrypted), each entry's offset and attributes, each record's field count and
// each descriptor's type code (its high byte, so that a damaged code is an unknown one) and
// size. Names and data are left alone: a changed letter reads as well as the right one.
inline std::vector<std::size_t> StructuralBytes(std::span<const std::uint8_t> bytes) {
  using namespace pdb;
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < 4; ++k) at.push_back(kSortInfoOffset + k);
  at.push_back(kRecordCountOffset);
  at.push_back(kRecordCountOffset + 1);
  const std::size_t count = ReadBigEndianU16(bytes, kRecordCountOffset);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeaderSize + kRecordEntrySize * i;
    for (std::size_t k = 0; k < 5; ++k) at.push_back(entry + k);
    const std::size_t body = ReadBigEndianU32(bytes, entry);
    at.push_back(body);
    at.push_back(body + 1);
    const std::size_t fields = ReadBigEndianU16(bytes, body);
    for (std::size_t j = 0; j < fields; ++j) {
      const std::size_t d = body + kFieldCountSize + kFieldDescriptorSize * j;
      at.push_back(d + kDescriptorCodeOffset);
      at.push_back(d + kDescriptorSizeOffset);
      at.push_back(d + kDescriptorSizeOffset + 1);
    }
  }
  return at;
}

// How many distinct descriptor sizes of an intact database `positions` fall in. An odd
// size made one larger (it takes in its padding byte), or two sizes of one record changed
// so that their padded sum stays the same, leave the layout whole: no check of the layout
// can see that.
inline std::size_t SizesTouched(std::span<const std::uint8_t> intact,
                                const std::vector<std::size_t>& positions) {
  using namespace pdb;
  std::set<std::size_t> sizes;
  const std::size_t count = ReadBigEndianU16(intact, kRecordCountOffset);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t body = ReadBigEndianU32(intact, kHeaderSize + kRecordEntrySize * i);
    const std::size_t fields = ReadBigEndianU16(intact, body);
    for (std::size_t j = 0; j < fields; ++j) {
      const std::size_t size =
          body + kFieldCountSize + kFieldDescriptorSize * j + kDescriptorSizeOffset;
      for (const std::size_t p : positions) {
        if (p == size || p == size + 1) sizes.insert(size);
      }
    }
  }
  return sizes.size();
}

// The records (1-based) of an intact database whose entry or body holds one of `positions`.
inline std::set<std::int32_t> TouchedRecords(std::span<const std::uint8_t> intact,
                                             const std::vector<std::size_t>& positions) {
  using namespace pdb;
  std::set<std::int32_t> touched;
  const std::size_t count = ReadBigEndianU16(intact, kRecordCountOffset);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeaderSize + kRecordEntrySize * i;
    const std::size_t start = ReadBigEndianU32(intact, entry);
    const std::size_t end =
        i + 1 < count ? ReadBigEndianU32(intact, entry + kRecordEntrySize) : intact.size();
    for (const std::size_t p : positions) {
      if ((p >= entry && p < entry + kRecordEntrySize) || (p >= start && p < end)) {
        touched.insert(static_cast<std::int32_t>(i + 1));
      }
    }
  }
  return touched;
}

// Each record a salvaging read keeps, by number: its fields' stored bytes (name, code,
// data) and whether a picture was left empty; and the records named by the damage told.
struct SalvagedRecords {
  std::map<std::int32_t, std::vector<std::uint8_t>> records;
  std::set<std::int32_t> named;
  bool opened = false;  // false: the whole file was refused
};

inline SalvagedRecords SalvageRecords(std::span<const std::uint8_t> bytes) {
  SalvagedRecords out;
  const CodePage code_page;
  try {
    PdbReader reader(bytes, "damaged.pdb", code_page);
    reader.SalvageInto([&](const ReadDamage& damage) { out.named.insert(damage.record); });
    reader.BeginPass();
    out.opened = true;
    for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) {
      if (!reader.ReadRecord(i)) continue;
      std::vector<std::uint8_t>& kept = out.records[i];
      for (const FieldView& field : reader.Fields()) {
        kept.insert(kept.end(), field.name_bytes.begin(), field.name_bytes.end());
        kept.push_back(static_cast<std::uint8_t>(field.code >> 8));
        kept.push_back(static_cast<std::uint8_t>(field.code));
        kept.push_back(field.picture_damaged ? 1 : 0);
        kept.push_back(static_cast<std::uint8_t>(field.data.size() >> 8));
        kept.push_back(static_cast<std::uint8_t>(field.data.size()));
        kept.insert(kept.end(), field.data.begin(), field.data.end());
      }
    }
  } catch (const QmError&) {
    out.opened = false;
  }
  return out;
}

// Empty when salvaging `damaged` keeps what it must of `intact` (see the top of this file);
// otherwise what went wrong. Without `named`, a touched record may be kept changed without
// a word (damage the layout cannot show, see SizesTouched).
inline std::string SalvagePropertyBroken(std::span<const std::uint8_t> intact,
                                         std::span<const std::uint8_t> damaged,
                                         const std::set<std::int32_t>& touched, bool named = true) {
  const SalvagedRecords whole = SalvageRecords(intact);
  const SalvagedRecords salvaged = SalvageRecords(damaged);
  if (!salvaged.opened) return "the damaged file was refused whole";
  for (const auto& [i, record] : whole.records) {
    const auto kept = salvaged.records.find(i);
    if (touched.count(i) == 0) {
      if (kept == salvaged.records.end()) return "record " + std::to_string(i) + " was left out";
      if (kept->second != record) return "record " + std::to_string(i) + " was changed";
    } else if (named && kept != salvaged.records.end() && kept->second != record &&
               salvaged.named.count(i) == 0) {
      return "record " + std::to_string(i) + " was kept changed without a word";
    }
  }
  for (const auto& [i, record] : salvaged.records) {
    if (whole.records.count(i) == 0 && salvaged.named.count(i) == 0) {
      return "record " + std::to_string(i) + " was made up without a word";
    }
  }
  return {};
}

}  // namespace quillmate::testing
