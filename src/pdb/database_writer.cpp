// The writer: turns a qmDatabase into the bytes of a .PDB file and saves it.
#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>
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

// Every field's data, one after another, in blocks that are never moved: one growing
// buffer would copy itself each time it doubled, holding old and new copy at once.
class FieldDataPool {
 public:
  // Appends the field's data; returns its size.
  std::size_t Append(qmField& field, const std::optional<DateTime>& text_date) {
    // A block takes a field only where the largest data a field can have still fits.
    constexpr std::size_t kRoomForAnyField = static_cast<std::size_t>(kMaxCount) + 1;
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < kRoomForAnyField) {
      blocks_.emplace_back().reserve(kBlockBytes);
    }
    std::vector<std::uint8_t>& block = blocks_.back();
    const std::size_t before = block.size();
    AppendFieldData(field, block, text_date);
    return block.size() - before;
  }

  // Reads the data back in the order it was appended.
  class Reader {
   public:
    explicit Reader(const FieldDataPool& pool) : blocks_(pool.blocks_) {}
    std::span<const std::uint8_t> Next(std::size_t size) {
      if (size == 0) return {};
      if (from_ + size > blocks_[block_].size()) ++block_, from_ = 0;
      const std::span<const std::uint8_t> data(blocks_[block_].data() + from_, size);
      from_ += size;
      return data;
    }

   private:
    const std::vector<std::vector<std::uint8_t>>& blocks_;
    std::size_t block_ = 0;
    std::size_t from_ = 0;
  };

 private:
  static constexpr std::size_t kBlockBytes = 1 << 20;
  std::vector<std::vector<std::uint8_t>> blocks_;
};

// The name bytes of the field descriptors. Records mostly repeat the same names at the
// same positions, so each position keeps its last name's bytes instead of converting the
// name to the code page again.
class DescriptorNames {
 public:
  void Put(std::span<std::uint8_t> destination, std::size_t position, std::string_view name) {
    if (position >= known_.size()) known_.resize(position + 1);
    Known& known = known_[position];
    if (!known.made || known.name != name) {
      known.name = name;
      PutFixedText(known.bytes, name);
      known.made = true;
    }
    std::copy(known.bytes.begin(), known.bytes.end(), destination.begin());
  }

 private:
  struct Known {
    std::string name;
    std::array<std::uint8_t, kCodeWidth> bytes{};
    bool made = false;
  };
  std::vector<Known> known_;
};

}  // namespace

// The file's bytes go to disk in pieces of about this size, so no whole image is held.
constexpr std::size_t kSavePieceBytes = 64 * 1024;

struct qmDatabase::SavePlan {
  std::array<std::uint8_t, kHeaderSize> header{};
  std::uint32_t seed = 0;
  FieldDataPool pool;
  std::size_t length = 0;  // of the whole file
};

void qmDatabase::SaveDatabase(const std::string& filename) {
  // Each record is settled while it is at hand: its verdicts are taken first (the test may
  // raise a type mismatch, which then leaves the record whole), the valueless fields go in
  // one pass, and the kept fields' data is made at once, a date the test read from text
  // being used as read. Data that cannot be made ends only the making: every record is
  // still tested and the header checked before that failure is raised, as when all tests
  // came first.
  SavePlan plan;
  std::exception_ptr data_failure;
  std::vector<char> drop;
  std::vector<std::optional<DateTime>> text_dates;  // of the kept fields, in order
  std::int32_t record_number = 0;
  for (const qmRecordPtr& record : Records) {
    ++record_number;
    drop.clear();
    text_dates.clear();
    for (const qmFieldPtr& field : record->Fields) {
      std::optional<DateTime> text_date;
      const bool keep = pdb::FieldHoldsValue(*field, text_date);
      drop.push_back(!keep);
      if (keep) text_dates.push_back(text_date);
    }
    std::size_t next = 0;
    record->Fields.RemoveWhere([&](const qmField&) { return drop[next++] != 0; });
    if (data_failure) continue;
    try {
      PlanRecord(plan, *record, record_number, text_dates);
    } catch (...) {
      data_failure = std::current_exception();
    }
  }
  PlanHeader(plan);
  if (data_failure) std::rethrow_exception(data_failure);

  // The file is begun only when every field's data is made, so a value that cannot be
  // stored leaves it untouched; the atomic writer keeps the old file intact on failure
  // and leaves no tail of it behind a shorter new one.
  AtomicFileWriter file(filename);
  std::vector<std::uint8_t> piece;
  piece.reserve(2 * kSavePieceBytes);
  const auto write_piece = [&] {
    file.Write(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
    piece.clear();
  };
  WriteSavedBytes(plan, piece, [&] {
    if (piece.size() >= kSavePieceBytes) write_piece();
  });
  write_piece();
  file.Commit();
}

std::vector<std::uint8_t> qmDatabase::SaveDatabaseByteStream() {
  const SavePlan plan = PlanSave();
  std::vector<std::uint8_t> image;
  image.reserve(plan.length);
  WriteSavedBytes(plan, image, [] {});
  return image;
}

qmDatabase::SavePlan qmDatabase::PlanSave() {
  SavePlan plan;
  PlanHeader(plan);
  std::int32_t record_number = 0;
  for (const qmRecordPtr& record : Records) PlanRecord(plan, *record, ++record_number, {});
  return plan;
}

void qmDatabase::PlanHeader(SavePlan& plan) const {
  const std::int32_t n = Records.Count();
  if (n > kMaxCount) Raise(err::kOverflow);
  if (Version < std::numeric_limits<std::int16_t>::min() ||
      Version > std::numeric_limits<std::int16_t>::max()) {
    Raise(err::kOverflow);
  }
  if (Mods == std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);

  const std::span<std::uint8_t> h(plan.header);
  PutFixedText(h.subspan(kNameOffset, kNameWidth), name_);
  PutInt16(h, kAttributesOffset, kBackupAttribute);
  PutInt16(h, kVersionOffset, Version);
  PutStoredDate(h, kCreationDateOffset, creation_date_, kNewCreationDateBytes);
  PutStoredDate(h, kModificationDateOffset, modification_date_, kNewModificationDateBytes);
  PutInt32(h, kModificationNumberOffset, Mods + 1);
  PutFixedText(h.subspan(kTypeOffset, kCodeWidth), DataType);
  PutFixedText(h.subspan(kCreatorOffset, kCodeWidth), creator_);
  plan.seed = UniqueIdSeedAt(NowLocal());
  PutBigEndian(h, kUniqueIdSeedOffset, plan.seed, 4);
  PutInt16(h, kRecordCountOffset, n);
  plan.length += kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(n);
}

// Size pass, one record: each field's data is made once, into the pool for all fields, its
// Size set, the file's length summed. Pending window events run once per record so a long
// save keeps the window alive.
void qmDatabase::PlanRecord(SavePlan& plan, qmRecord& record, std::int32_t record_number,
                            std::span<const std::optional<DateTime>> text_dates) {
  Ui().ProcessPendingEvents();
  const std::int32_t k = record.Fields.Count();
  if (k > kMaxCount) Raise(err::kOverflow);
  std::size_t position = 0;
  for (const qmFieldPtr& field : record.Fields) {
    if (!IsStorableCode(field->Code)) {
      Raise(err::kInvalidCall, "Record " + std::to_string(record_number) + ", field " +
                                   ShownFieldName(field->Name) + ": the type code " +
                                   std::to_string(field->Code) + " cannot be stored.");
    }
    const std::size_t size = position < text_dates.size()
                                 ? plan.pool.Append(*field, text_dates[position])
                                 : plan.pool.Append(*field, std::nullopt);
    ++position;
    field->Size = static_cast<std::int16_t>(size);
    plan.length += size + size % 2;
  }
  plan.length += kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(k);
}

void qmDatabase::WriteSavedBytes(const SavePlan& plan, std::vector<std::uint8_t>& out,
                                 const std::function<void()>& take_piece) const {
  out.insert(out.end(), plan.header.begin(), plan.header.end());
  take_piece();

  // The record list: each entry holds the offset its body will have.
  std::size_t c = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(Records.Count());
  std::size_t i = 0;
  for (const qmRecordPtr& record : Records) {
    std::array<std::uint8_t, kRecordEntrySize> entry{};
    PutBigEndian(entry, kEntryOffsetField, static_cast<std::uint32_t>(c), 4);
    PutBigEndian(entry, kEntryUniqueIdField,
                 static_cast<std::uint32_t>((plan.seed + i + 1) % kUniqueIdModulus), 4);
    out.insert(out.end(), entry.begin(), entry.end());
    take_piece();
    c += kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(record->Fields.Count());
    for (const qmFieldPtr& field : record->Fields) {
      const auto size = static_cast<std::size_t>(static_cast<std::uint16_t>(field->Size));
      c += size + size % 2;
    }
    ++i;
  }

  // The bodies: field count, descriptors, then each field's data padded to an even size.
  FieldDataPool::Reader data(plan.pool);
  DescriptorNames names;
  for (const qmRecordPtr& record : Records) {
    const std::size_t at = out.size();
    out.resize(at + kFieldCountSize +
               kFieldDescriptorSize * static_cast<std::size_t>(record->Fields.Count()));
    const std::span<std::uint8_t> body = std::span<std::uint8_t>(out).subspan(at);
    PutInt16(body, 0, record->Fields.Count());
    std::size_t d = kFieldCountSize;
    std::size_t position = 0;
    for (const qmFieldPtr& field : record->Fields) {
      names.Put(body.subspan(d + kDescriptorNameOffset, kCodeWidth), position++, field->Name);
      PutInt16(body, d + kDescriptorCodeOffset, field->Code);
      PutInt16(body, d + kDescriptorSizeOffset, field->Size);
      d += kFieldDescriptorSize;
    }
    for (const qmFieldPtr& field : record->Fields) {
      const auto size = static_cast<std::size_t>(static_cast<std::uint16_t>(field->Size));
      const std::span<const std::uint8_t> bytes = data.Next(size);
      out.insert(out.end(), bytes.begin(), bytes.end());
      if (size % 2 != 0) out.push_back(0);
    }
    take_piece();
  }
}

}  // namespace quillmate
