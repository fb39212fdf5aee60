// The writer: turns a qmDatabase into the bytes of a .PDB file and saves it.
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "bitmap/bitmap_worker.h"
#include "pdb/field_data.h"
#include "pdb/pdb_layout.h"
#include "pdb/pdb_text.h"
#include "pdb/qm_database.h"
#include "pdb/unique_id_seed.h"
#include "util/error.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/platform/user_interface.h"

namespace quillmate {

using namespace pdb;

namespace {

void PutBigEndian(std::span<std::uint8_t> destination, std::size_t offset, std::uint32_t value,
                  std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    destination[offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

void PutInt16(std::span<std::uint8_t> destination, std::size_t offset, std::int32_t value) {
  PutBigEndian(destination, offset, static_cast<std::uint16_t>(value), 2);
}

void PutInt32(std::span<std::uint8_t> destination, std::size_t offset, std::int32_t value) {
  PutBigEndian(destination, offset, static_cast<std::uint32_t>(value), 4);
}

// A stored date is copied as it was read; a new database gets the product's fixed bytes.
void PutStoredDate(std::span<std::uint8_t> header, std::size_t offset, std::int32_t date,
                   const std::array<std::uint8_t, 4>& new_database_bytes) {
  if (date == 0) {
    std::copy(new_database_bytes.begin(), new_database_bytes.end(), header.begin() + offset);
  } else {
    PutInt32(header, offset, date);
  }
}

std::string ShownFieldName(std::string name) {
  std::erase(name, '\0');
  return name;
}

}  // namespace

void qmDatabase::SaveDatabase(const std::string& filename) {
  // Each record's verdicts are taken first (the test may raise a type mismatch, which
  // then leaves the record whole), and the valueless fields go in one pass.
  std::vector<char> drop;
  for (const qmRecordPtr& record : Records) {
    drop.clear();
    for (const qmFieldPtr& field : record->Fields) drop.push_back(!pdb::FieldHoldsValue(*field));
    std::size_t next = 0;
    record->Fields.RemoveWhere([&](const qmField&) { return drop[next++] != 0; });
  }
  const std::vector<std::uint8_t> image = SaveDatabaseByteStream();
  // The image is complete before the file is touched; the atomic replace leaves the old
  // file intact on failure and no tail of it behind a shorter new one.
  WriteFileAtomic(filename,
                  std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

std::vector<std::uint8_t> qmDatabase::SaveDatabaseByteStream() {
  const std::int32_t n = Records.Count();
  if (n > kMaxCount) Raise(err::kOverflow);
  if (Version < std::numeric_limits<std::int16_t>::min() ||
      Version > std::numeric_limits<std::int16_t>::max()) {
    Raise(err::kOverflow);
  }
  if (Mods == std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);

  std::array<std::uint8_t, kHeaderSize> header{};
  const std::span<std::uint8_t> h(header);
  PutFixedText(h.subspan(kNameOffset, kNameWidth), name_);
  PutInt16(h, kAttributesOffset, kBackupAttribute);
  PutInt16(h, kVersionOffset, Version);
  PutStoredDate(h, kCreationDateOffset, creation_date_, kNewCreationDateBytes);
  PutStoredDate(h, kModificationDateOffset, modification_date_, kNewModificationDateBytes);
  PutInt32(h, kModificationNumberOffset, Mods + 1);
  PutFixedText(h.subspan(kTypeOffset, kCodeWidth), DataType);
  PutFixedText(h.subspan(kCreatorOffset, kCodeWidth), creator_);
  const std::uint32_t seed = UniqueIdSeedAt(NowLocal());
  PutBigEndian(h, kUniqueIdSeedOffset, seed, 4);
  PutInt16(h, kRecordCountOffset, n);

  // Size pass: every field's data is made once, into one pool for all fields, its Size
  // set, the file's length summed. Pending window events run once per record so a long
  // save keeps the window alive.
  std::vector<std::uint8_t> pool;
  std::size_t length = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(n);
  std::int32_t record_number = 0;
  for (const qmRecordPtr& record : Records) {
    ++record_number;
    Ui().ProcessPendingEvents();
    const std::int32_t k = record->Fields.Count();
    if (k > kMaxCount) Raise(err::kOverflow);
    for (const qmFieldPtr& field : record->Fields) {
      if (!IsStorableCode(field->Code)) {
        Raise(err::kInvalidCall, "Record " + std::to_string(record_number) + ", field " +
                                     ShownFieldName(field->Name) + ": the type code " +
                                     std::to_string(field->Code) + " cannot be stored.");
      }
      const std::size_t before = pool.size();
      AppendFieldData(*field, pool);
      const std::size_t size = pool.size() - before;
      field->Size = static_cast<std::int16_t>(size);
      length += size + size % 2;
    }
    length += kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(k);
  }

  // Write pass, into the image made in one piece.
  std::vector<std::uint8_t> image(length, 0);
  std::copy(header.begin(), header.end(), image.begin());
  const std::span<std::uint8_t> out(image);
  std::size_t c = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(n);
  std::size_t from = 0;
  std::size_t i = 0;
  for (const qmRecordPtr& record : Records) {
    const std::size_t entry = kHeaderSize + kRecordEntrySize * i;
    PutBigEndian(out, entry + kEntryOffsetField, static_cast<std::uint32_t>(c), 4);
    PutBigEndian(out, entry + kEntryUniqueIdField,
                 static_cast<std::uint32_t>((seed + i + 1) % kUniqueIdModulus), 4);
    PutInt16(out, c, record->Fields.Count());
    c += kFieldCountSize;
    for (const qmFieldPtr& field : record->Fields) {
      PutFixedText(out.subspan(c + kDescriptorNameOffset, kCodeWidth), field->Name);
      PutInt16(out, c + kDescriptorCodeOffset, field->Code);
      PutInt16(out, c + kDescriptorSizeOffset, field->Size);
      c += kFieldDescriptorSize;
    }
    for (const qmFieldPtr& field : record->Fields) {
      const auto size = static_cast<std::size_t>(static_cast<std::uint16_t>(field->Size));
      std::copy_n(pool.begin() + static_cast<std::ptrdiff_t>(from), size,
                  image.begin() + static_cast<std::ptrdiff_t>(c));
      from += size;
      c += size + size % 2;
    }
    ++i;
  }
  return image;
}

}  // namespace quillmate
