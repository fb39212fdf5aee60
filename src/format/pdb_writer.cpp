#include "format/pdb_writer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

#include "format/data_format.h"
#include "format/field_data.h"
#include "format/field_types.h"
#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "format/unique_id_seed.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/files.h"
#include "util/platform/pages.h"
#include "util/platform/regional.h"

namespace quillmate {

using namespace pdb;

namespace {

// The file's bytes go to disk in pieces of about this size, so no whole image is held.
constexpr std::size_t kSavePieceBytes = 64 * 1024;

void PutInt16(std::span<std::uint8_t> destination, std::size_t offset, std::int32_t value) {
  WriteBigEndian(destination, offset, static_cast<std::uint16_t>(value), 2);
}

void PutInt32(std::span<std::uint8_t> destination, std::size_t offset, std::int32_t value) {
  WriteBigEndian(destination, offset, static_cast<std::uint32_t>(value), 4);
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

// The records' bodies, in file order, in blocks that are never moved: one growing buffer
// would copy itself each time it doubled, holding old and new copy at once.
class RecordBodies {
 public:
  struct Place {
    std::size_t block;
    std::size_t offset;
    std::size_t size;
  };

  // Room for `bytes` bytes, zero-filled, at the end.
  Place Take(std::size_t bytes) {
    std::vector<std::uint8_t>& block = BlockWithRoom(bytes);
    MakePagesAhead(block, bytes);
    const Place place{blocks_.size() - 1, block.size(), bytes};
    block.resize(block.size() + bytes);
    return place;
  }
  std::span<std::uint8_t> At(const Place& place) {
    return std::span<std::uint8_t>(blocks_[place.block]).subspan(place.offset, place.size);
  }
  // The block a field's data is appended to: it has room for the largest data a field
  // can have, so the data never moves the block.
  std::vector<std::uint8_t>& ForField() { return BlockWithRoom(kRoomForAnyField); }

  const std::vector<std::vector<std::uint8_t>>& Blocks() const { return blocks_; }

 private:
  std::vector<std::uint8_t>& BlockWithRoom(std::size_t bytes) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes) {
      blocks_.emplace_back().reserve(std::max(kBlockBytes, bytes));
      made_ = 0;
    }
    return blocks_.back();
  }

  // Each record begins with room taken: the pages of the next stretch of its block are made
  // then, in one call, rather than one page fault at a time as the fields fill them. The
  // stretch is short, so the last block holds few pages made but unused; the room for a
  // field at a block's end, which a block is left with when a field may not fit, is not
  // made ahead.
  void MakePagesAhead(std::vector<std::uint8_t>& block, std::size_t bytes) {
    if (block.size() + bytes <= made_) return;
    const std::size_t made_up_to = block.capacity() - std::min(block.capacity(), kRoomForAnyField);
    const std::size_t to = std::min(made_up_to, block.size() + bytes + kMadeAhead);
    if (to <= made_) return;
    MakePagesNow(block.data() + made_, to - made_);
    made_ = to;
  }

  static constexpr std::size_t kRoomForAnyField = static_cast<std::size_t>(kMaxPalmCount) + 1;
  static constexpr std::size_t kBlockBytes = 1 << 20;
  static constexpr std::size_t kMadeAhead = 32 << 10;
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::size_t made_ = 0;  // the last block's bytes whose pages are made
};

// The name bytes of the field descriptors. Records mostly repeat the definition's few names
// at the same positions, though not always (empty fields are left out), so the bytes of the
// names met are kept, and each position remembers the name it had last, instead of
// converting each name to the code page again.
class DescriptorNames {
 public:
  void Put(std::span<std::uint8_t> destination, std::size_t position, std::string_view name,
           const CodePage& code_page) {
    if (position >= last_at_.size()) last_at_.resize(position + 1, kNone);
    std::size_t& last = last_at_[position];
    if (last == kNone || !SameName(known_[last].name, name)) last = Find(name, code_page);
    const std::array<std::uint8_t, kCodeWidth>& bytes =
        last == kNone ? scratch_.bytes : known_[last].bytes;
    std::copy(bytes.begin(), bytes.end(), destination.begin());
  }

 private:
  struct Known {
    std::string name;
    std::array<std::uint8_t, kCodeWidth> bytes;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Names without end (a caller naming every field anew) are converted every time.
  static constexpr std::size_t kMostKept = 64;

  // The index of `name` among the names kept, kept now if it is new; kNone when no more are
  // kept, with its bytes in scratch_.
  std::size_t Find(std::string_view name, const CodePage& code_page) {
    for (std::size_t i = 0; i < known_.size(); ++i) {
      if (SameName(known_[i].name, name)) return i;
    }
    Known& made = known_.size() < kMostKept ? known_.emplace_back() : scratch_;
    made.name = name;
    PutFixedText(made.bytes, name, code_page);
    return &made == &scratch_ ? kNone : known_.size() - 1;
  }

  // Names are a few bytes long: compared in place, without a call per field.
  static bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  std::vector<Known> known_;
  Known scratch_;
  std::vector<std::size_t> last_at_;
};

}  // namespace

struct PdbWriter::State {
  PdbWriterHeader header;
  const CodePage& code_page;
  RecordBodies bodies;
  DescriptorNames names;
  std::vector<std::uint32_t> body_sizes;  // of each record, in order
  std::size_t length = 0;                 // of the bodies

  // The record being made.
  RecordBodies::Place descriptors{};
  std::size_t field_count = 0;
  std::size_t fields_ended = 0;
  std::size_t body = 0;
  std::vector<std::uint8_t>* field_block = nullptr;
  std::size_t field_start = 0;
};

PdbWriter::PdbWriter(PdbWriterHeader header, const CodePage& code_page)
    : state_(std::make_unique<State>(
          State{std::move(header), code_page, {}, {}, {}, 0, {}, 0, 0, 0, nullptr, 0})) {}

PdbWriter::~PdbWriter() = default;

void PdbWriter::BeginRecord(std::size_t field_count) {
  State& s = *state_;
  if (field_count > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  const std::size_t descriptor_bytes = kFieldCountSize + kFieldDescriptorSize * field_count;
  s.descriptors = s.bodies.Take(descriptor_bytes);
  PutInt16(s.bodies.At(s.descriptors), 0, static_cast<std::int32_t>(field_count));
  s.field_count = field_count;
  s.fields_ended = 0;
  s.body = descriptor_bytes;
}

std::vector<std::uint8_t>& PdbWriter::BeginField(std::string_view name, std::int32_t code) {
  State& s = *state_;
  if (!IsStorableCode(code)) {
    Raise(err::kInvalidCall, "Record " + std::to_string(s.body_sizes.size() + 1) + ", field " +
                                 ShownFieldName(name) + ": the type code " + std::to_string(code) +
                                 " cannot be stored.");
  }
  const std::span<std::uint8_t> d =
      s.bodies.At(s.descriptors).subspan(kFieldCountSize + kFieldDescriptorSize * s.fields_ended);
  s.names.Put(d.subspan(kDescriptorNameOffset, kCodeWidth), s.fields_ended, name, s.code_page);
  PutInt16(d, kDescriptorCodeOffset, code);
  s.field_block = &s.bodies.ForField();
  s.field_start = s.field_block->size();
  return *s.field_block;
}

std::int16_t PdbWriter::EndField() {
  State& s = *state_;
  std::vector<std::uint8_t>& block = *s.field_block;
  const std::size_t size = block.size() - s.field_start;
  if (size > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  if (size % 2 != 0) block.push_back(0);
  const std::span<std::uint8_t> d =
      s.bodies.At(s.descriptors).subspan(kFieldCountSize + kFieldDescriptorSize * s.fields_ended);
  PutInt16(d, kDescriptorSizeOffset, static_cast<std::int32_t>(size));
  ++s.fields_ended;
  s.body += size + size % 2;
  return static_cast<std::int16_t>(size);
}

std::size_t PdbWriter::EndRecord() {
  State& s = *state_;
  s.body_sizes.push_back(static_cast<std::uint32_t>(s.body));
  s.length += s.body;
  return s.body;
}

void PdbWriter::AddRecord(std::span<const Field> fields) {
  BeginRecord(fields.size());
  for (const Field& field : fields) {
    std::vector<std::uint8_t>& out = BeginField(field.name, field.code);
    out.insert(out.end(), field.data.begin(), field.data.end());
    EndField();
  }
  EndRecord();
}

std::int32_t PdbWriter::RecordCount() const {
  return static_cast<std::int32_t>(state_->body_sizes.size());
}

void PdbWriter::CheckHeader() const {
  const PdbWriterHeader& h = state_->header;
  if (state_->body_sizes.size() > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  if (h.version < std::numeric_limits<std::int16_t>::min() ||
      h.version > std::numeric_limits<std::int16_t>::max()) {
    Raise(err::kOverflow);
  }
  if (h.modification_number == std::numeric_limits<std::int32_t>::max()) Raise(err::kOverflow);
}

namespace {

// Appends the file's bytes to `out` in order, calling `take_piece` after each part so that
// a caller may take what has gathered.
void WriteBytes(const PdbWriterHeader& values, const CodePage& code_page,
                const std::vector<std::uint32_t>& body_sizes, const RecordBodies& bodies,
                std::vector<std::uint8_t>& out, const std::function<void()>& take_piece) {
  std::array<std::uint8_t, kHeaderSize> header{};
  const std::span<std::uint8_t> h(header);
  // Palm OS keeps at most 31 bytes of the name and a terminating zero.
  PutFixedText(h.subspan(kNameOffset, kNameWidth - 1), values.name, code_page);
  h[kNameOffset + kNameWidth - 1] = 0;
  PutInt16(h, kAttributesOffset, kBackupAttribute);
  PutInt16(h, kVersionOffset, values.version);
  PutStoredDate(h, kCreationDateOffset, values.creation_date, kNewCreationDateBytes);
  PutStoredDate(h, kModificationDateOffset, values.modification_date, kNewModificationDateBytes);
  PutInt32(h, kModificationNumberOffset, values.modification_number + 1);
  PutFixedText(h.subspan(kTypeOffset, kCodeWidth), values.type, code_page);
  PutFixedText(h.subspan(kCreatorOffset, kCodeWidth), values.creator, code_page);
  const std::uint32_t seed = UniqueIdSeedAt(values.written_at);
  WriteBigEndian(h, kUniqueIdSeedOffset, seed, 4);
  PutInt16(h, kRecordCountOffset, static_cast<std::int32_t>(body_sizes.size()));
  out.insert(out.end(), header.begin(), header.end());
  take_piece();

  // The record list: each entry holds the offset its body will have.
  std::size_t c = kHeaderSize + kRecordEntrySize * body_sizes.size();
  std::size_t i = 0;
  for (const std::uint32_t body_size : body_sizes) {
    std::array<std::uint8_t, kRecordEntrySize> entry{};
    WriteBigEndian(entry, kEntryOffsetField, static_cast<std::uint32_t>(c), 4);
    WriteBigEndian(entry, kEntryUniqueIdField,
                   static_cast<std::uint32_t>((seed + i + 1) % kUniqueIdModulus), 4);
    out.insert(out.end(), entry.begin(), entry.end());
    take_piece();
    c += body_size;
    ++i;
  }

  // The bodies, in pieces.
  for (const std::vector<std::uint8_t>& block : bodies.Blocks()) {
    for (std::size_t from = 0; from < block.size(); from += kSavePieceBytes) {
      const std::size_t n = std::min(kSavePieceBytes, block.size() - from);
      out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(from),
                 block.begin() + static_cast<std::ptrdiff_t>(from + n));
      take_piece();
    }
  }
}

}  // namespace

void PdbWriter::Save(const std::string& path, FileWriteStep& write) {
  CheckHeader();
  const State& s = *state_;
  AtomicFileWriter file(path, write);
  std::vector<std::uint8_t> piece;
  piece.reserve(2 * kSavePieceBytes);
  const auto write_piece = [&] {
    file.Write(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
    piece.clear();
  };
  WriteBytes(s.header, s.code_page, s.body_sizes, s.bodies, piece, [&] {
    if (piece.size() >= kSavePieceBytes) write_piece();
  });
  write_piece();
  file.Commit();
}

std::vector<std::uint8_t> PdbWriter::Bytes() {
  CheckHeader();
  const State& s = *state_;
  std::vector<std::uint8_t> image;
  image.reserve(kHeaderSize + kRecordEntrySize * s.body_sizes.size() + s.length);
  WriteBytes(s.header, s.code_page, s.body_sizes, s.bodies, image, [] {});
  return image;
}

}  // namespace quillmate
