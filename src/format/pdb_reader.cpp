#include "format/pdb_reader.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_family.h"
#include "format/field_data.h"
#include "format/field_name_key.h"
#include "format/field_types.h"
#include "format/file_kind.h"
#include "format/pdb_layout.h"
#include "format/pdb_record_list.h"
#include "format/pdb_text.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {

using namespace pdb;

namespace {

// Pixels the pictures of a database may have beyond 8 per byte of the file.
constexpr std::int64_t kFreePicturePixels = std::int64_t{1} << 20;

std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The place of record `i` in error texts, made only when an error names it.
std::string Where(std::int32_t i) {
  return "record " + std::to_string(i);
}

std::string FieldPlace(const std::string& record_place, std::int32_t j) {
  return record_place + ", field " + std::to_string(j);
}

}  // namespace

PdbReader::PdbReader(std::span<const std::uint8_t> bytes, std::string display_name,
                     const CodePage& code_page)
    : bytes_(bytes), display_name_(std::move(display_name)), code_page_(code_page) {
  ReadHeader(code_page);
}

FileBytes PdbReader::ReadFile(const std::string& path) {
  if (FolderExists(path)) Raise(err::kPathFileAccess, path + " is a folder, not a Palm database");
  if (!OrdinaryFileExists(path)) {
    // A device or a pipe is there but is no file: reading says so (error 75).
    try {
      static_cast<void>(ReadFileBytes(path));
    } catch (const QmError& error) {
      if (error.Number() != err::kFileNotFound) throw;
    }
    Raise(kReaderFileNotFound, "File not found: " + path, kReaderErrorSource);
  }
  FileBytes contents = ReadFileBytes(path);
  if (const auto reason = NotADatabase(contents.Bytes(), path)) {
    Raise(err::kTypeMismatch, *reason);
  }
  return contents;
}

void PdbReader::Damaged(const std::string& where) const {
  Raise(kReaderDamaged, "The database " + display_name_ + " is damaged: " + where + ".",
        kReaderErrorSource);
}

void PdbReader::FieldFailed(std::int32_t i, std::int32_t j, int number,
                            const std::string& description) const {
  Raise(number,
        "The database " + display_name_ + " is damaged: " + FieldPlace(Where(i), j) + ": " +
            description + ".",
        kReaderErrorSource);
}

PdbHeader PdbReader::StoredHeader(std::span<const std::uint8_t> bytes, const CodePage& code_page) {
  const auto header = bytes.first(kHeaderSize);
  PdbHeader values;
  // A name of 32 characters fills its field without a zero byte and is read whole.
  const auto name_field = header.subspan(kNameOffset, kNameWidth);
  const auto name_end = std::find(name_field.begin(), name_field.end(), std::uint8_t{0});
  values.name = code_page.FromAnsi(
      Chars(name_field.first(static_cast<std::size_t>(name_end - name_field.begin()))));
  values.attributes = BytesToInt16(header.subspan(kAttributesOffset, 2));
  values.version = BytesToInt16(header.subspan(kVersionOffset, 2));
  values.creation_date = BytesToInt32(header.subspan(kCreationDateOffset, 4));
  values.modification_date = BytesToInt32(header.subspan(kModificationDateOffset, 4));
  values.modification_number = BytesToInt32(header.subspan(kModificationNumberOffset, 4));
  values.type = code_page.FromAnsi(Chars(header.subspan(kTypeOffset, kCodeWidth)));
  values.creator = code_page.FromAnsi(Chars(header.subspan(kCreatorOffset, kCodeWidth)));
  values.record_count = BytesToInt16(header.subspan(kRecordCountOffset, 2));
  return values;
}

void PdbReader::ReadHeader(const CodePage& code_page) {
  if (bytes_.size() < kHeaderSize) Damaged("it is shorter than the 78-byte header");
  header_ = StoredHeader(bytes_, code_page);
  list_ = ReadRecordList(bytes_, header_.record_count);
  if (!list_.damage.empty()) header_damage_.push_back(list_.damage);
  // This product never writes an application-info block; a file that has one is taken
  // as encrypted and refused. An offset that points into the records is a damaged header
  // instead, as is a sort-info offset that does.
  const std::uint32_t app_info = ReadBigEndianU32(bytes_, kAppInfoOffset);
  const std::string app_info_damage = OffsetDamage("application-info", app_info);
  if (!app_info_damage.empty()) {
    header_damage_.push_back(app_info_damage);
  } else if (static_cast<std::int32_t>(app_info) > 0) {
    Raise(kReaderEncrypted, "Database encrypted.", kReaderErrorSource);
  }
  const std::string sort_info_damage =
      OffsetDamage("sort-info", ReadBigEndianU32(bytes_, kSortInfoOffset));
  if (!sort_info_damage.empty()) header_damage_.push_back(sort_info_damage);
}

std::string PdbReader::OffsetDamage(const char* what, std::uint32_t offset) const {
  if (offset == 0 || offset >= bytes_.size()) return {};
  // The record whose body starts last at or before the offset.
  std::int32_t into = 0;
  std::uint32_t start = 0;
  for (std::size_t k = 0; k < list_.entries.size(); ++k) {
    const std::uint32_t at = list_.entries[k].offset;
    if (at >= list_.end && at <= offset && at >= start) {
      start = at;
      into = static_cast<std::int32_t>(k + 1);
    }
  }
  if (into == 0) return {};
  return "its " + std::string(what) + " offset (" + std::to_string(offset) +
         ") points into record " + std::to_string(into);
}

void PdbReader::BeginPass() {
  StartPass();
  rereading_ = false;
  pictures_emptied_.clear();
}

void PdbReader::BeginRereading() {
  StartPass();
  rereading_ = true;
}

void PdbReader::StartPass() {
  if (!header_damage_.empty() && !header_damage_told_) {
    if (!damaged_) Damaged(header_damage_.front());
    header_damage_told_ = true;
    for (const std::string& text : header_damage_) {
      damaged_(ReadDamage{0, 0, text, false, DamageKind::kFile});
    }
  }
  if (list_.entries.empty()) return;
  if (!places_) places_.emplace(bytes_, list_);
  if (layout_whole_.size() != list_.entries.size()) {
    layout_whole_.assign(list_.entries.size(), false);
  }
  // Record bodies normally share no bytes. Bodies that did could let a small file
  // describe far more fields than it holds, so together they may claim no more than the
  // bytes after the record list.
  budget_ = bytes_.size() - list_.end + places_->SharedBytes();
  unplaced_budget_ = bytes_.size();
  // A 16-byte bitmap header may ask for a picture of 16 million pixels; many such
  // fields would take gigabytes. Stored rows hold at least one bit per pixel, and a
  // field at most 32767 bytes, so no stored picture has more than 262136 pixels: the
  // pictures together may have a million pixels plus 8 per byte of the file (compressed
  // ones counted as ClaimPixels says).
  pixel_budget_ = kFreePicturePixels + 8 * static_cast<std::int64_t>(bytes_.size());
}

bool PdbReader::ReadRecord(std::int32_t i, const Checks& checks) {
  const auto k = static_cast<std::size_t>(i - 1);
  if (rereading_ && layout_whole_[k]) {
    LayOutAgain(i);
    return true;
  }
  record_failed_ = false;
  try {
    CheckLayout(i);
    layout_whole_[k] = true;
    if (checks.names) CheckNames(i);
    if (checks.values) CheckValues(i);
    EndIfFailed();
  } catch (const RecordLeftOut&) {
    return false;
  }
  return true;
}

void PdbReader::Fail(std::int32_t i, std::int32_t j, const std::string& text, bool skips) {
  if (!damaged_) Damaged(text);
  damaged_(ReadDamage{i, j, text, skips,
                      skips   ? DamageKind::kRecordLeftOut
                      : j > 0 ? DamageKind::kPictureLeftEmpty
                              : DamageKind::kFile});
  if (skips) record_failed_ = true;
}

// A field that reads whole but whose value cannot be had: its field is left empty.
void PdbReader::TellEmptied(const ReadDamage& damage) {
  if (undecodable_) {
    undecodable_(damage);
  } else if (damaged_) {
    damaged_(damage);
  }
}

void PdbReader::FailNow(std::int32_t i, std::int32_t j, const std::string& text) {
  Fail(i, j, text);
  throw RecordLeftOut{};
}

void PdbReader::EndIfFailed() const {
  if (record_failed_) throw RecordLeftOut{};
}

// Checks record `i`'s field count, descriptors and the placement of its data, and fills
// fields_.
void PdbReader::CheckLayout(std::int32_t i) {
  std::size_t p = list_.entries[static_cast<std::size_t>(i - 1)].offset;
  if (Remaining(p) < kFieldCountSize) FailNow(i, 0, Where(i) + " starts past the end of the file");
  if (p < list_.end) {
    FailNow(
        i, 0,
        Where(i) + " starts inside the header or the record list, at byte " + std::to_string(p));
  }
  const std::int16_t k = ReadBigEndianInt16(bytes_, p);
  if (k < 0) FailNow(i, 0, Where(i) + " has a negative field count");
  p += kFieldCountSize;
  const std::size_t descriptor_bytes = kFieldDescriptorSize * static_cast<std::size_t>(k);
  if (Remaining(p) < descriptor_bytes) {
    FailNow(i, 0, Where(i) + ": its field descriptors run past the end of the file");
  }
  // A record whose entry points elsewhere, or whose sizes run into the next record, claims
  // no bytes: the records around it keep theirs.
  const Placement placement = places_->Of(i);
  if (placement == Placement::kOutOfPlace) {
    const Misplacement why = places_->Why(i);
    FailNow(i, why.field, why.text);
  }
  // A record whose place cannot be looked at is read to find its damage; such records
  // together may read no more descriptors than the file holds.
  if (placement == Placement::kUnreadable) {
    if (descriptor_bytes > unplaced_budget_) {
      FailNow(i, 0, Where(i) + ": the records claim more bytes than the file holds");
    }
    unplaced_budget_ -= descriptor_bytes;
  }
  record_names_.clear();

  // One list of fields serves every record: no allocation per record.
  fields_.resize(static_cast<std::size_t>(k));
  for (std::int16_t j = 1; j <= k; ++j) {
    const auto d = bytes_.subspan(p, kFieldDescriptorSize);
    const auto name_bytes = d.subspan(kDescriptorNameOffset, kCodeWidth);
    const KnownName& known = NameFromFile(name_bytes);
    FieldView& field = fields_[static_cast<std::size_t>(j - 1)];
    field.name = &known.name;
    field.name_bytes = name_bytes;
    field.code = ReadBigEndianInt16(bytes_, p + kDescriptorCodeOffset);
    field.size = ReadBigEndianInt16(bytes_, p + kDescriptorSizeOffset);
    field.picture_damaged = false;
    field.key = known.key;
    if (field.size < 0) Fail(i, j, FieldPlace(Where(i), j) + " has a negative size");
    p += kFieldDescriptorSize;
  }
  EndIfFailed();  // without every size the data cannot be placed

  // Every field's data must lie inside the file and suit its type before anything is
  // decoded. A missing padding byte after the last field does no harm.
  std::size_t data_position = p;
  std::size_t data_bytes = 0;
  for (std::size_t j = 0; j < fields_.size(); ++j) {
    FieldView& view = fields_[j];
    const auto size = static_cast<std::size_t>(view.size);
    view.data = {};
    if (size == 0) continue;
    const auto place = [&] { return FieldPlace(Where(i), static_cast<std::int32_t>(j + 1)); };
    const auto field = static_cast<std::int32_t>(j + 1);
    if (Remaining(data_position) < size) {
      Fail(i, field, place() + ": its data runs past the end of the file");
    } else if (size < MinimumDataSize(view.code)) {
      Fail(i, field, place() + ": its data is too short for its type");
    } else {
      view.data = bytes_.subspan(data_position, size);
      if (view.code == kDINK) ClaimPixels(view, data_position, i, field, place());
    }
    data_bytes += size;
    data_position += size + size % 2;
  }
  EndIfFailed();
  // The layout read whole, though its place could not be looked at (see RecordPlaces).
  if (placement == Placement::kUnreadable) {
    FailNow(i, 0, places_->Why(i).text);
  }
  if (placement == Placement::kBytesAfter || placement == Placement::kBytesBefore ||
      placement == Placement::kDoubtful) {
    Fail(i, 0, places_->Why(i).text, false);
  }
  Claim(kFieldCountSize + descriptor_bytes + data_bytes, i);
}

void PdbReader::LayOutAgain(std::int32_t i) {
  std::size_t p = list_.entries[static_cast<std::size_t>(i - 1)].offset;
  const auto k = static_cast<std::size_t>(ReadBigEndianInt16(bytes_, p));
  p += kFieldCountSize;
  std::size_t data_position = p + kFieldDescriptorSize * k;
  record_names_.clear();
  fields_.resize(k);
  for (FieldView& field : fields_) {
    field.name_bytes = bytes_.subspan(p + kDescriptorNameOffset, kCodeWidth);
    const KnownName& known = NameFromFile(field.name_bytes);
    field.name = &known.name;
    field.key = known.key;
    field.code = ReadBigEndianInt16(bytes_, p + kDescriptorCodeOffset);
    field.size = ReadBigEndianInt16(bytes_, p + kDescriptorSizeOffset);
    field.picture_damaged = false;
    const auto size = static_cast<std::size_t>(field.size);
    field.data = size == 0 ? std::span<const std::uint8_t>() : bytes_.subspan(data_position, size);
    data_position += size + size % 2;
    p += kFieldDescriptorSize;
  }
  const auto emptied = std::lower_bound(pictures_emptied_.begin(), pictures_emptied_.end(),
                                        std::make_pair(i, std::int32_t{0}));
  for (auto at = emptied; at != pictures_emptied_.end() && at->first == i; ++at) {
    fields_[static_cast<std::size_t>(at->second - 1)].picture_damaged = true;
  }
}

void PdbReader::CheckNames(std::int32_t i) {
  // As adding the fields to a record would: a name whose key the record holds already.
  ++record_stamp_;
  if (key_seen_.size() < key_numbers_.size()) key_seen_.resize(key_numbers_.size(), 0);
  for (std::size_t j = 0; j < fields_.size(); ++j) {
    const std::uint32_t key = fields_[j].key;
    const auto field = static_cast<std::int32_t>(j + 1);
    if (key == kNoFieldKey) {
      if (!damaged_)
        FieldFailed(i, field, err::kInvalidCall, ClassicDescription(err::kInvalidCall));
      Fail(i, field, FieldPlace(Where(i), field) + " has a name no field can take");
    } else if (key_seen_[key] == record_stamp_) {
      if (!damaged_) FieldFailed(i, field, err::kKeyExists, ClassicDescription(err::kKeyExists));
      Fail(i, field, FieldPlace(Where(i), field) + " repeats the name of an earlier field");
    } else {
      key_seen_[key] = record_stamp_;
    }
  }
}

void PdbReader::CheckValues(std::int32_t i) {
  // Only dates and pictures can fail to decode; text, numbers, times and alarms cannot.
  // A type code this product does not know has no value to decode.
  for (std::size_t j = 0; j < fields_.size(); ++j) {
    FieldView& view = fields_[j];
    if (!IsStorableCode(view.code)) {
      const auto field = static_cast<std::int32_t>(j + 1);
      TellEmptied({i, field,
                   FieldPlace(Where(i), field) + " has the unknown type code " +
                       std::to_string(view.code) + "; its value is left empty",
                   false, DamageKind::kUnknownType});
      continue;
    }
    if (view.size == 0 || view.picture_damaged || (view.code != kDate && view.code != kDINK)) {
      continue;
    }
    try {
      if (view.code == kDate) {
        DecodeDateData(view.data);
      } else {
        CheckPalmBitmap(view.data);
      }
    } catch (const UndecodableBitmap& error) {
      if (!undecodable_ && !damaged_) throw;
      // Whole, but of a kind no picture can be drawn from: the field is left empty.
      const auto field = static_cast<std::int32_t>(j + 1);
      view.picture_damaged = true;
      const std::string text = FieldPlace(Where(i), field) + ": its picture cannot be decoded (" +
                               error.Why() + "); the field is left empty";
      TellEmptied({i, field, text, false, DamageKind::kPictureLeftEmpty});
    } catch (const QmError& error) {
      if (!damaged_)
        FieldFailed(i, static_cast<std::int32_t>(j + 1), error.Number(), error.Description());
      // A picture that cannot be decoded leaves its field empty; a date makes the
      // record unreadable, since no value may stand in for it.
      const auto field = static_cast<std::int32_t>(j + 1);
      const std::string place = FieldPlace(Where(i), field);
      if (view.code == kDINK) {
        view.picture_damaged = true;
        Fail(i, field,
             place + ": its picture cannot be decoded (" + error.Description() +
                 "); the field is left empty",
             false);
      } else {
        Fail(i, field, place + ": its date cannot be read (" + error.Description() + ")");
      }
    }
  }
}

// The name stored in `bytes`. Every record of a database repeats the same few names, so
// each distinct one is converted from the code page, and its key made, once.
const PdbReader::KnownName& PdbReader::NameFromFile(std::span<const std::uint8_t> bytes) {
  // A descriptor's name is its 4 bytes, read as one number.
  static_assert(kCodeWidth == 4);
  const std::uint32_t stored = ReadBigEndianU32(bytes, 0);
  // Open addressing: the slots after the hashed one are tried up to the first free one.
  // names_ holds at most half as many names as there are slots, so a free one is met.
  std::size_t at = (stored * 0x9E3779B1u) >> 25;
  for (; name_slots_[at] != 0; at = (at + 1) % name_slots_.size()) {
    const KnownName& known = names_[name_slots_[at] - 1u];
    if (known.stored == stored) return known;
  }
  // A hostile file may use a new name in every field: the first names stay, and names
  // past them are kept only while their record is read. The views point at the names, so
  // names_ never grows past the room reserved (no element moves).
  if (names_.capacity() < kNamesKept) names_.reserve(kNamesKept);
  std::string name = code_page_.FromAnsi(Chars(bytes));
  // A multi-byte code page may turn the 4 bytes into fewer characters; zero characters
  // fill the name up to 4 again, so every name read has a key, and writing it back gives
  // the same 4 bytes.
  for (std::size_t n = CharacterCount(name); n < kCodeWidth; ++n) name.push_back('\0');
  std::string key;
  std::uint32_t number = kNoFieldKey;
  if (TryFieldKey(name, key, code_page_)) {
    number =
        key_numbers_.emplace(key, static_cast<std::uint32_t>(key_numbers_.size())).first->second;
  }
  if (names_.size() == kNamesKept) {
    record_names_.push_back({stored, std::move(name), number});
    return record_names_.back();
  }
  names_.push_back({stored, std::move(name), number});
  name_slots_[at] = static_cast<std::uint8_t>(names_.size());
  return names_.back();
}

void PdbReader::Claim(std::size_t bytes, std::int32_t record) {
  if (bytes > budget_) {
    FailNow(record, 0, Where(record) + ": the records claim more bytes than the file holds");
  }
  budget_ -= bytes;
}

// Charges the picture size a DINK field's bitmap header asks for (headers too short or
// sizes that are negative are left to the decoder's own errors). A picture past the budget
// is never decoded: salvaging leaves its field empty.
void PdbReader::ClaimPixels(FieldView& view, std::size_t position, std::int32_t record,
                            std::int32_t field, const std::string& place) {
  PalmBitmapHeader drawn;
  try {
    drawn = ChoosePalmBitmap(bytes_.subspan(position, static_cast<std::size_t>(view.size)));
  } catch (const QmError&) {
    return;  // the check of the values tells it
  }
  const std::int64_t width = drawn.width;
  const std::int64_t height = drawn.height;
  // Compressed rows may hold far more than a pixel per bit: such a picture is counted at a
  // sixteenth of its pixels, so a file still decodes to at most 128 per byte.
  const std::int64_t claimed = drawn.compressed ? (width * height + 15) / 16 : width * height;
  if (claimed > pixel_budget_) {
    const std::string text = place + ": its picture of " + std::to_string(width) + " x " +
                             std::to_string(height) +
                             " pixels takes the pictures past what the file can hold";
    if (!damaged_) Damaged(text);
    view.picture_damaged = true;
    if (!rereading_) pictures_emptied_.emplace_back(record, field);
    damaged_(ReadDamage{record, field, text + "; the field is left empty", false,
                        DamageKind::kPictureLeftEmpty});
    return;
  }
  pixel_budget_ -= claimed;
}

std::optional<std::uint32_t> PdbReader::KeyNumber(const std::string& key) const {
  const auto found = key_numbers_.find(key);
  if (found == key_numbers_.end()) return std::nullopt;
  return found->second;
}

std::uint32_t RecordBodyOffset(std::span<const std::uint8_t> file, std::int32_t i) {
  const std::size_t entry = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(i - 1);
  const auto b = file.subspan(entry + kEntryOffsetField, 4);
  return BytesToUInt32(b[0], b[1], b[2], b[3]);
}

}  // namespace quillmate
