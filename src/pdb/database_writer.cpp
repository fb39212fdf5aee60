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
#include "format/field_data.h"
#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "format/unique_id_seed.h"
#include "pdb/qm_database.h"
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

// The records' bodies, in file order, in blocks that are never moved: one growing buffer
// would copy itself each time it doubled, holding old and new copy at once.
class RecordBodies {
 public:
  // Where a part of a body lies.
  struct Place {
    std::size_t block;
    std::size_t offset;
    std::size_t size;
  };

  // Room for `bytes` bytes, zero-filled, at the end.
  Place Take(std::size_t bytes) {
    std::vector<std::uint8_t>& block = BlockWithRoom(bytes);
    const Place place{blocks_.size() - 1, block.size(), bytes};
    block.resize(block.size() + bytes);
    return place;
  }
  std::span<std::uint8_t> At(const Place& place) {
    return std::span<std::uint8_t>(blocks_[place.block]).subspan(place.offset, place.size);
  }

  // Appends the field's data padded to an even length; returns its size unpadded.
  std::size_t AppendField(qmField& field, const std::optional<DateTime>& text_date,
                          const Settings& settings) {
    // A block takes a field only where the largest data a field can have still fits.
    constexpr std::size_t kRoomForAnyField = static_cast<std::size_t>(kMaxCount) + 1;
    std::vector<std::uint8_t>& block = BlockWithRoom(kRoomForAnyField);
    const std::size_t before = block.size();
    AppendFieldData(field, block, settings, text_date);
    const std::size_t size = block.size() - before;
    if (size % 2 != 0) block.push_back(0);
    return size;
  }

  const std::vector<std::vector<std::uint8_t>>& Blocks() const { return blocks_; }

 private:
  std::vector<std::uint8_t>& BlockWithRoom(std::size_t bytes) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes) {
      blocks_.emplace_back().reserve(std::max(kBlockBytes, bytes));
    }
    return blocks_.back();
  }

  static constexpr std::size_t kBlockBytes = 1 << 20;
  std::vector<std::vector<std::uint8_t>> blocks_;
};

// The name bytes of the field descriptors. Records mostly repeat the same names at the
// same positions, so each position keeps its last name's bytes instead of converting the
// name to the code page again.
class DescriptorNames {
 public:
  void Put(std::span<std::uint8_t> destination, std::size_t position, std::string_view name,
           const CodePage& code_page) {
    if (position >= known_.size()) known_.resize(position + 1);
    Known& known = known_[position];
    if (!known.made || known.name != name) {
      known.name = name;
      PutFixedText(known.bytes, name, code_page);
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
  RecordBodies bodies;
  std::vector<std::uint32_t> body_sizes;  // of each record, in order
  DescriptorNames names;
  std::size_t length = 0;  // of the whole file, as far as it is planned

  // Settling records one by one, as SaveDatabase does.
  std::int32_t records_added = 0;
  std::exception_ptr test_failure;  // a keep test failed: later records are not touched
  std::exception_ptr data_failure;  // data could not be made: later records are only tested
  std::vector<char> drop;
  std::vector<std::optional<DateTime>> text_dates;  // of the kept fields, in order
};

qmDatabase::SavePlan& qmDatabase::PendingSave() {
  if (!pending_save_) pending_save_ = std::make_shared<SavePlan>();
  return *pending_save_;
}

void qmDatabase::SaveDatabase(const std::string& filename) {
  pending_save_.reset();
  for (const qmRecordPtr& record : Records) AddRecordToSave(*record);
  SaveAddedRecords(filename);
}

void qmDatabase::AddRecordToSave(qmRecord& record) {
  // Each record is settled while it is at hand: its verdicts are taken first (the test may
  // raise a type mismatch, which then leaves the record whole and ends the settling), the
  // valueless fields go in one pass, and the kept fields' data is made at once, a date the
  // test read from text being used as read. Data that cannot be made ends only the making:
  // every record is still tested and the header checked before that failure is raised, as
  // when all tests came first.
  SavePlan& plan = PendingSave();
  if (plan.test_failure) return;
  const std::int32_t record_number = ++plan.records_added;
  plan.drop.clear();
  plan.text_dates.clear();
  try {
    for (const qmFieldPtr& field : record.Fields) {
      std::optional<DateTime> text_date;
      const bool keep = pdb::FieldHoldsValue(*field, text_date, DatabaseSettings());
      plan.drop.push_back(!keep);
      if (keep) plan.text_dates.push_back(text_date);
    }
  } catch (...) {
    plan.test_failure = std::current_exception();
    return;
  }
  std::size_t next = 0;
  record.Fields.RemoveWhere([&](const qmField&) { return plan.drop[next++] != 0; });
  if (plan.data_failure) return;
  try {
    PlanRecord(plan, record, record_number, plan.text_dates, DatabaseSettings());
  } catch (...) {
    plan.data_failure = std::current_exception();
  }
}

void qmDatabase::SaveAddedRecords(const std::string& filename) {
  // The next save starts afresh, whatever becomes of this one.
  const std::shared_ptr<SavePlan> pending = std::move(pending_save_);
  SavePlan empty;
  SavePlan& plan = pending ? *pending : empty;
  if (plan.test_failure) std::rethrow_exception(plan.test_failure);
  PlanHeader(plan, plan.records_added);
  if (plan.data_failure) std::rethrow_exception(plan.data_failure);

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
  SavePlan plan;
  PlanHeader(plan, Records.Count());
  std::int32_t record_number = 0;
  for (const qmRecordPtr& record : Records) {
    PlanRecord(plan, *record, ++record_number, {}, DatabaseSettings());
  }
  std::vector<std::uint8_t> image;
  image.reserve(plan.length);
  WriteSavedBytes(plan, image, [] {});
  return image;
}

void qmDatabase::PlanHeader(SavePlan& plan, std::int32_t record_count) const {
  const std::int32_t n = record_count;
  if (n > kMaxCount) Raise(err::kOverflow);
  if (Version < std::numeric_limits<std::int16_t>::min() ||
      Version > std::numeric_limits<std::int16_t>::max()) {
    Raise(err::kOverflow);
  }
  if (Mods == std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);

  const std::span<std::uint8_t> h(plan.header);
  // Palm OS keeps at most 31 bytes of the name and a terminating zero.
  PutFixedText(h.subspan(kNameOffset, kNameWidth - 1), name_, DatabaseSettings().code_page);
  h[kNameOffset + kNameWidth - 1] = 0;
  PutInt16(h, kAttributesOffset, kBackupAttribute);
  PutInt16(h, kVersionOffset, Version);
  PutStoredDate(h, kCreationDateOffset, creation_date_, kNewCreationDateBytes);
  PutStoredDate(h, kModificationDateOffset, modification_date_, kNewModificationDateBytes);
  PutInt32(h, kModificationNumberOffset, Mods + 1);
  PutFixedText(h.subspan(kTypeOffset, kCodeWidth), DataType, DatabaseSettings().code_page);
  PutFixedText(h.subspan(kCreatorOffset, kCodeWidth), creator_, DatabaseSettings().code_page);
  plan.seed = UniqueIdSeedAt(NowLocal());
  PutBigEndian(h, kUniqueIdSeedOffset, plan.seed, 4);
  PutInt16(h, kRecordCountOffset, n);
  plan.length += kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(n);
}

// Pending window events run once per record so a long save keeps the window alive.
void qmDatabase::PlanRecord(SavePlan& plan, qmRecord& record, std::int32_t record_number,
                            std::span<const std::optional<DateTime>> text_dates,
                            const Settings& settings) {
  Ui().ProcessPendingEvents();
  const std::int32_t k = record.Fields.Count();
  if (k > kMaxCount) Raise(err::kOverflow);
  const std::size_t descriptor_bytes =
      kFieldCountSize + kFieldDescriptorSize * static_cast<std::size_t>(k);
  const RecordBodies::Place descriptors = plan.bodies.Take(descriptor_bytes);
  std::size_t body = descriptor_bytes;
  std::size_t position = 0;
  for (const qmFieldPtr& field : record.Fields) {
    if (!IsStorableCode(field->Code)) {
      Raise(err::kInvalidCall, "Record " + std::to_string(record_number) + ", field " +
                                   ShownFieldName(field->Name) + ": the type code " +
                                   std::to_string(field->Code) + " cannot be stored.");
    }
    const std::size_t size = plan.bodies.AppendField(
        *field, position < text_dates.size() ? text_dates[position] : std::optional<DateTime>(),
        settings);
    ++position;
    field->Size = static_cast<std::int16_t>(size);
    body += size + size % 2;
  }

  // The field count and the descriptors, now that the sizes are known.
  const std::span<std::uint8_t> d = plan.bodies.At(descriptors);
  PutInt16(d, 0, k);
  std::size_t at = kFieldCountSize;
  position = 0;
  for (const qmFieldPtr& field : record.Fields) {
    plan.names.Put(d.subspan(at + kDescriptorNameOffset, kCodeWidth), position++, field->Name,
                   settings.code_page);
    PutInt16(d, at + kDescriptorCodeOffset, field->Code);
    PutInt16(d, at + kDescriptorSizeOffset, field->Size);
    at += kFieldDescriptorSize;
  }
  plan.body_sizes.push_back(static_cast<std::uint32_t>(body));
  plan.length += body;
}

void qmDatabase::WriteSavedBytes(const SavePlan& plan, std::vector<std::uint8_t>& out,
                                 const std::function<void()>& take_piece) {
  out.insert(out.end(), plan.header.begin(), plan.header.end());
  take_piece();

  // The record list: each entry holds the offset its body will have.
  std::size_t c = kHeaderSize + kRecordEntrySize * plan.body_sizes.size();
  std::size_t i = 0;
  for (const std::uint32_t body_size : plan.body_sizes) {
    std::array<std::uint8_t, kRecordEntrySize> entry{};
    PutBigEndian(entry, kEntryOffsetField, static_cast<std::uint32_t>(c), 4);
    PutBigEndian(entry, kEntryUniqueIdField,
                 static_cast<std::uint32_t>((plan.seed + i + 1) % kUniqueIdModulus), 4);
    out.insert(out.end(), entry.begin(), entry.end());
    take_piece();
    c += body_size;
    ++i;
  }

  // The bodies, as planned, in pieces.
  for (const std::vector<std::uint8_t>& block : plan.bodies.Blocks()) {
    for (std::size_t from = 0; from < block.size(); from += kSavePieceBytes) {
      const std::size_t n = std::min(kSavePieceBytes, block.size() - from);
      out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(from),
                 block.begin() + static_cast<std::ptrdiff_t>(from + n));
      take_piece();
    }
  }
}

}  // namespace quillmate
