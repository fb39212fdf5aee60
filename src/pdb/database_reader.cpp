// The reader: fills a qmDatabase from the bytes of a .PDB file. Every count, offset and
// size is checked against the bytes before it is used, so a damaged or hostile file stops
// with a numbered error that names the file and the place, never with a read outside the
// bytes or an allocation the file does not call for.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap_layout.h"
#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "model/field_key.h"
#include "pdb/qm_database.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/picture.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"

namespace quillmate {

using namespace pdb;

namespace {

// Pixels the pictures of a database may have beyond 8 per byte of the file.
constexpr std::int64_t kFreePicturePixels = std::int64_t{1} << 20;

// The range of date values (100-01-01 to 9999-12-31 as day counts).
constexpr double kFirstDateValue = -657434;
constexpr double kLastDateValue = 2958465;

std::string TextFromAnsi(std::span<const std::uint8_t> bytes, const CodePage& code_page) {
  return code_page.FromAnsi(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A field name as stored: its 4 bytes, zero bytes kept. A multi-byte code page may turn
// them into fewer characters; zero characters fill the name up to 4 again, so every name
// read has a key, and writing it back gives the same 4 bytes.
std::string FieldNameFromFile(std::span<const std::uint8_t> bytes, const CodePage& code_page) {
  std::string name = TextFromAnsi(bytes, code_page);
  for (std::size_t n = CharacterCount(name); n < kCodeWidth; ++n) name.push_back('\0');
  return name;
}

// Bytes a field's data must hold for its type code to be decoded (0: any number).
std::size_t MinimumDataSize(std::int32_t code) {
  switch (code) {
    case kBoolean:
    case kDIcon:
      return kInt16DataSize;
    case kDate:
    case kTime:
    case kAlarm:
      return kInt32DataSize;
    default:
      return 0;
  }
}

// The time of day `minutes` after midnight. 0..1440 as stored (1440 is one whole day);
// other values, negative ones included, are taken modulo one day.
DateTime TimeFromMinutes(std::int32_t minutes) {
  if (minutes < 0 || minutes > kMinutesPerDay) {
    minutes = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  }
  return TimeSerial(minutes / 60, minutes % 60, 0);
}

struct Descriptor {
  std::string name;
  std::int16_t code = 0;
  std::int16_t size = 0;
  std::uint32_t key = 0;  // the name's key, numbered: equal keys have equal numbers
};

class RecordReader {
 public:
  RecordReader(std::span<const std::uint8_t> bytes, const std::string& display_name,
               const SettingsPtr& settings)
      : bytes_(bytes), display_name_(display_name), settings_(settings) {}

  [[noreturn]] void Damaged(const std::string& where) const {
    Raise(kReaderDamaged, "The database " + display_name_ + " is damaged: " + where + ".",
          kReaderErrorSource);
  }

  // Thrown while salvaging when the record being read is to be left out; every damaged
  // place in it has been told already.
  struct RecordLeftOut {};

  // From now on, damage is told to `damaged` instead of raised, and a damaged record is
  // left out with RecordLeftOut.
  void SalvageInto(const std::function<void(const ReadDamage&)>* damaged) { damaged_ = damaged; }

  // Bytes left from `position` to the end (0 when it lies past the end).
  std::size_t Remaining(std::size_t position) const {
    return position < bytes_.size() ? bytes_.size() - position : 0;
  }

  void ReadAll(qmRecords& records, std::int32_t count) {
    Begin(count);
    records.Reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) records.AddRecord(ReadRecord(i));
  }

  // Pictures decoded by one pass over the records, for a second pass over the same bytes
  // to take in the same order instead of decoding them again.
  struct KeptPictures {
    struct Kept {
      Variant value;
      std::int16_t depth;
    };
    std::vector<Kept> pictures;
    std::size_t next = 0;
  };
  // From now on, pictures decoded go to `kept` too.
  void KeepPicturesIn(KeptPictures* kept) { keep_ = kept; }
  // From now on, pictures are taken from `kept` instead of being decoded.
  void TakePicturesFrom(KeptPictures* kept) { take_ = kept; }

  // Checks the record list for `count` records and sets the budgets of a pass over them.
  void Begin(std::int32_t count) {
    const std::size_t list_end = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(count);
    if (list_end > bytes_.size()) Damaged("its record list runs past the end of the file");
    // Record bodies normally share no bytes. Bodies that did could let a small file
    // describe far more fields than it holds, so together they may claim no more than the
    // bytes after the record list.
    budget_ = bytes_.size() - list_end;
    // A 16-byte bitmap header may ask for a picture of 16 million pixels; many such
    // fields would take gigabytes. Real bitmaps hold at least one bit per pixel, and a
    // field at most 32767 bytes, so no real picture has more than 262136 pixels: the
    // pictures together may have a million pixels plus 8 per byte of the file.
    pixel_budget_ = kFreePicturePixels + 8 * static_cast<std::int64_t>(bytes_.size());
  }

  // Record `i` (1-based), checked and decoded; Begin comes first.
  qmRecordPtr ReadRecord(std::int32_t i) {
    std::size_t p = CheckLayout(i);
    const std::vector<Descriptor>& descriptors = descriptors_;
    auto record = std::make_shared<qmRecord>();
    record->Fields = qmFields(settings_);
    record->Fields.Reserve(descriptors.size());
    // The record owns its fields; plain pointers spare a reference count per field.
    std::vector<qmField*>& fields = fields_;
    fields.clear();
    for (const Descriptor& d : descriptors) {
      fields.push_back(record->Fields.AddField(d.name, d.code, d.size).get());
    }
    for (qmField* field : fields) {
      const auto size = static_cast<std::size_t>(field->Size);
      if (size > 0 && field->Code == kDINK && take_) {
        KeptPictures::Kept& kept = take_->pictures.at(take_->next++);
        field->Value = std::move(kept.value);
        field->Depth = kept.depth;
      } else if (size > 0) {
        // Decoded straight from the file's bytes, which were checked above.
        field->Value =
            qmDatabase::DecodeFieldValue(field->Code, bytes_.subspan(p, size), CodePageOf());
        if (field->Code == kDINK) {
          field->Depth = BitmapWorker().Depth;
          if (keep_) keep_->pictures.push_back({field->Value, field->Depth});
        }
      }
      p += size + size % 2;
    }
    return record;
  }

  // The first pass of reading record by record: record `i` checked as ReadRecord checks it
  // (its layout, its field names, every value that can fail to decode) and its pictures
  // kept, and the fields Structure lacks added to it, without the record being made.
  void CheckRecord(std::int32_t i, qmRecords& records) {
    std::size_t p = CheckLayout(i);
    const std::vector<Descriptor>& descriptors = descriptors_;

    // As adding the fields to a record would: a name whose key the record holds already.
    ++record_stamp_;
    if (key_seen_.size() < key_numbers_.size()) key_seen_.resize(key_numbers_.size(), 0);
    for (std::size_t j = 0; j < descriptors.size(); ++j) {
      const Descriptor& d = descriptors[j];
      const auto field = static_cast<std::int32_t>(j + 1);
      if (d.key == kNoKey) {
        if (damaged_ == nullptr) Raise(err::kInvalidCall);
        Fail(i, field, FieldPlace(Where(i), field) + " has a name no field can take");
      } else if (key_seen_[d.key] == record_stamp_) {
        if (damaged_ == nullptr) Raise(err::kKeyExists);
        Fail(i, field, FieldPlace(Where(i), field) + " repeats the name of an earlier field");
      } else {
        key_seen_[d.key] = record_stamp_;
      }
    }

    // Only dates and pictures can fail to decode; text, numbers, times and alarms cannot.
    std::vector<Variant>& values = values_;
    values.assign(descriptors.size(), Variant());
    std::vector<std::size_t>& positions = positions_;
    positions.clear();
    for (std::size_t j = 0; j < descriptors.size(); ++j) {
      const Descriptor& d = descriptors[j];
      const auto size = static_cast<std::size_t>(d.size);
      positions.push_back(p);
      if (size > 0 && (d.code == kDate || d.code == kDINK)) {
        std::int16_t depth = 0;
        try {
          values[j] = qmDatabase::DecodeFieldValue(d.code, bytes_.subspan(p, size), CodePageOf());
          if (d.code == kDINK) depth = BitmapWorker().Depth;
        } catch (const QmError& error) {
          if (damaged_ == nullptr) throw;
          // A picture that cannot be decoded leaves its field empty; a date makes the
          // record unreadable, since no value may stand in for it.
          const auto field = static_cast<std::int32_t>(j + 1);
          const std::string place = FieldPlace(Where(i), field);
          if (d.code == kDINK) {
            Fail(i, field,
                 place + ": its picture cannot be decoded (" + error.Description() +
                     "); the field is left empty",
                 false);
          } else {
            Fail(i, field, place + ": its date cannot be read (" + error.Description() + ")");
          }
        }
        if (d.code == kDINK && keep_) keep_->pictures.push_back({values[j], depth});
      }
      p += size + size % 2;
    }
    EndIfFailed();

    for (std::size_t j = 0; j < descriptors.size(); ++j) {
      const Descriptor& d = descriptors[j];
      const qmFieldPtr added = records.AddToStructure(j, d.name, d.code, d.size);
      if (!added) continue;
      const auto size = static_cast<std::size_t>(d.size);
      const bool decoded = size > 0 && (d.code == kDate || d.code == kDINK);
      if (decoded) {
        added->Value = values[j];
      } else if (size > 0) {
        added->Value =
            qmDatabase::DecodeFieldValue(d.code, bytes_.subspan(positions[j], size), CodePageOf());
      }
    }
  }

 private:
  static constexpr std::uint32_t kNoKey = std::numeric_limits<std::uint32_t>::max();

  // Damage at record `i` (field `j`, 0 for the record as a whole) described by `text`:
  // raised as the reader's error, or, while salvaging, told and marked so that the record
  // is left out once its other damage has been found too.
  void Fail(std::int32_t i, std::int32_t j, const std::string& text, bool skips = true) {
    if (damaged_ == nullptr) Damaged(text);
    (*damaged_)(ReadDamage{i, j, text, skips});
    if (skips) record_failed_ = true;
  }
  // Fail, and the record cannot be read any further.
  void FailNow(std::int32_t i, std::int32_t j, const std::string& text) {
    Fail(i, j, text);
    throw RecordLeftOut{};
  }
  // Leaves the record out when a Fail marked it.
  void EndIfFailed() {
    if (record_failed_) throw RecordLeftOut{};
  }

  // Checks record `i`'s field count, descriptors and the placement of its data, fills
  // descriptors_ and returns where the data begins.
  std::size_t CheckLayout(std::int32_t i) {
    record_failed_ = false;
    std::size_t p = qmDatabase::RecordOffset(bytes_, i);
    if (Remaining(p) < kFieldCountSize)
      FailNow(i, 0, Where(i) + " starts past the end of the file");
    const std::int16_t k = Int16At(p);
    if (k < 0) FailNow(i, 0, Where(i) + " has a negative field count");
    p += kFieldCountSize;
    const std::size_t descriptor_bytes = kFieldDescriptorSize * static_cast<std::size_t>(k);
    if (Remaining(p) < descriptor_bytes) {
      FailNow(i, 0, Where(i) + ": its field descriptors run past the end of the file");
    }
    Claim(kFieldCountSize + descriptor_bytes, i);

    // One list of descriptors and fields serves every record: no allocation per record.
    std::vector<Descriptor>& descriptors = descriptors_;
    descriptors.resize(static_cast<std::size_t>(k));
    for (std::int16_t j = 1; j <= k; ++j) {
      const auto d = bytes_.subspan(p, kFieldDescriptorSize);
      const KnownName& known = NameFromFile(d.subspan(kDescriptorNameOffset, kCodeWidth));
      // Filled in place: the names of the last record's descriptors are overwritten, not
      // made again.
      Descriptor& descriptor = descriptors[static_cast<std::size_t>(j - 1)];
      descriptor.name = known.name;
      descriptor.code = Int16At(p + kDescriptorCodeOffset);
      descriptor.size = Int16At(p + kDescriptorSizeOffset);
      descriptor.key = known.key;
      if (descriptor.size < 0) Fail(i, j, FieldPlace(Where(i), j) + " has a negative size");
      p += kFieldDescriptorSize;
    }
    EndIfFailed();  // without every size the data cannot be placed

    // Every field's data must lie inside the file and suit its type before anything is
    // decoded. A missing padding byte after the last field does no harm.
    std::size_t data_position = p;
    std::size_t data_bytes = 0;
    for (std::size_t j = 0; j < descriptors.size(); ++j) {
      const auto size = static_cast<std::size_t>(descriptors[j].size);
      if (size == 0) continue;
      const auto place = [&] { return FieldPlace(Where(i), static_cast<std::int32_t>(j + 1)); };
      const auto field = static_cast<std::int32_t>(j + 1);
      if (Remaining(data_position) < size) {
        Fail(i, field, place() + ": its data runs past the end of the file");
      } else if (size < MinimumDataSize(descriptors[j].code)) {
        Fail(i, field, place() + ": its data is too short for its type");
      } else if (descriptors[j].code == kDINK) {
        ClaimPixels(data_position, size, i, field, place());
      }
      data_bytes += size;
      data_position += size + size % 2;
    }
    EndIfFailed();
    Claim(data_bytes, i);
    return p;
  }

  // A field name met in the file, with its stored bytes and its key's number.
  struct KnownName {
    std::uint32_t stored;
    std::string name;
    std::uint32_t key;
  };

  // The name stored in `bytes`. Every record of a database repeats the same few names, so
  // each distinct one is converted from the code page, and its key made, once.
  const KnownName& NameFromFile(std::span<const std::uint8_t> bytes) {
    std::uint32_t stored = 0;
    for (std::uint8_t b : bytes) stored = stored << 8 | b;
    for (const KnownName& known : names_) {
      if (known.stored == stored) return known;
    }
    // A hostile file may use a new name in every field: the first names stay, the last
    // place takes each new one.
    constexpr std::size_t kNamesKept = 64;
    if (names_.size() == kNamesKept) names_.pop_back();
    std::string name = FieldNameFromFile(bytes, CodePageOf());
    std::string key;
    std::uint32_t number = kNoKey;
    if (TryFieldKey(name, key, CodePageOf())) {
      number =
          key_numbers_.emplace(key, static_cast<std::uint32_t>(key_numbers_.size())).first->second;
    }
    names_.push_back({stored, std::move(name), number});
    return names_.back();
  }

  // The place of record `i` in error texts, made only when an error names it.
  static std::string Where(std::int32_t i) { return "record " + std::to_string(i); }

  // The big-endian 16-bit number at `position`, which the caller has checked is inside.
  std::int16_t Int16At(std::size_t position) const {
    return static_cast<std::int16_t>(bytes_[position] << 8 | bytes_[position + 1]);
  }

  static std::string FieldPlace(const std::string& record_place, std::int32_t j) {
    return record_place + ", field " + std::to_string(j);
  }

  void Claim(std::size_t bytes, std::int32_t record) {
    if (bytes > budget_) {
      FailNow(record, 0, Where(record) + ": the records claim more bytes than the file holds");
    }
    budget_ -= bytes;
  }

  // Charges the picture size a DINK field's bitmap header asks for (headers too short or
  // sizes that are negative are left to the decoder's own errors).
  void ClaimPixels(std::size_t position, std::size_t size, std::int32_t record, std::int32_t field,
                   const std::string& place) {
    if (size < kPalmBitmapHeaderSize) return;
    const auto header = bytes_.subspan(position, kPalmBitmapHeaderSize);
    const std::int64_t width = ReadBigEndianInt16(header, kPalmWidthOffset);
    const std::int64_t height = ReadBigEndianInt16(header, kPalmHeightOffset);
    if (width <= 0 || height <= 0) return;
    if (width * height > pixel_budget_) {
      Fail(record, field,
           place + ": its picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels takes the pictures past what the file can hold");
      return;
    }
    pixel_budget_ -= width * height;
  }

  const CodePage& CodePageOf() const { return settings_->code_page; }

  std::span<const std::uint8_t> bytes_;
  const std::string& display_name_;
  const SettingsPtr& settings_;
  std::size_t budget_ = 0;
  std::vector<Descriptor> descriptors_;
  std::vector<KnownName> names_;
  std::unordered_map<std::string, std::uint32_t> key_numbers_;  // every key met, numbered
  std::vector<std::uint32_t> key_seen_;  // by key number: the last record stamp holding it
  std::uint32_t record_stamp_ = 0;
  std::vector<Variant> values_;
  std::vector<std::size_t> positions_;
  std::vector<qmField*> fields_;
  std::int64_t pixel_budget_ = 0;
  KeptPictures* keep_ = nullptr;
  KeptPictures* take_ = nullptr;
  const std::function<void(const ReadDamage&)>* damaged_ = nullptr;
  bool record_failed_ = false;
};

}  // namespace

std::string qmDatabase::ReadFile(const std::string& path) {
  if (!OrdinaryFileExists(path)) {
    Raise(kReaderFileNotFound, "File not found: " + path, kReaderErrorSource);
  }
  std::string contents = ReadWholeFile(path);
  SavedDate = LastChangeTime(path);
  return contents;
}

void qmDatabase::ReadDatabase(const std::string& path) {
  const std::string contents = ReadFile(path);
  ReadDatabaseBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()), path);
}

void qmDatabase::ReadDatabaseBytes(std::span<const std::uint8_t> bytes,
                                   const std::string& display_name) {
  const std::int16_t count = ReadHeader(bytes, display_name);
  if (count > 0) RecordReader(bytes, display_name, settings_).ReadAll(Records, count);
}

void qmDatabase::ReadDatabaseRecordByRecord(
    const std::string& path, const std::function<void(std::int32_t count)>& ready,
    const std::function<void(std::int32_t index, const qmRecord& record)>& each) {
  const std::string contents = ReadFile(path);
  ReadDatabaseBytesRecordByRecord(
      std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()), path,
      ready, each);
}

void qmDatabase::ReadDatabaseBytesRecordByRecord(
    std::span<const std::uint8_t> bytes, const std::string& display_name,
    const std::function<void(std::int32_t count)>& ready,
    const std::function<void(std::int32_t index, const qmRecord& record)>& each) {
  const std::int32_t count = std::max<std::int16_t>(ReadHeader(bytes, display_name), 0);

  // Each record is let go before the next is read, so the memory one took serves the next.
  RecordReader::KeptPictures pictures;
  RecordReader check(bytes, display_name, settings_);
  check.KeepPicturesIn(&pictures);
  if (count > 0) check.Begin(count);
  for (std::int32_t i = 1; i <= count; ++i) check.CheckRecord(i, Records);

  ready(count);
  RecordReader hand_out(bytes, display_name, settings_);
  hand_out.TakePicturesFrom(&pictures);
  if (count > 0) hand_out.Begin(count);
  for (std::int32_t i = 1; i <= count; ++i) each(i, *hand_out.ReadRecord(i));
}

void qmDatabase::SalvageDatabase(
    const std::string& path, const std::function<void(std::int32_t count)>& ready,
    const std::function<void(std::int32_t index, const qmRecord& record)>& each,
    const std::function<void(const ReadDamage& damage)>& damaged) {
  const std::string contents = ReadFile(path);
  SalvageDatabaseBytes(
      std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()), path,
      ready, each, damaged);
}

void qmDatabase::SalvageDatabaseBytes(
    std::span<const std::uint8_t> bytes, const std::string& display_name,
    const std::function<void(std::int32_t count)>& ready,
    const std::function<void(std::int32_t index, const qmRecord& record)>& each,
    const std::function<void(const ReadDamage& damage)>& damaged) {
  const std::int32_t count = std::max<std::int16_t>(ReadHeader(bytes, display_name), 0);

  RecordReader::KeptPictures pictures;
  RecordReader check(bytes, display_name, settings_);
  check.KeepPicturesIn(&pictures);
  check.SalvageInto(&damaged);
  if (count > 0) check.Begin(count);
  std::vector<bool> left_out(static_cast<std::size_t>(count) + 1, false);
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::size_t kept = pictures.pictures.size();
    try {
      check.CheckRecord(i, Records);
    } catch (const RecordReader::RecordLeftOut&) {
      pictures.pictures.resize(kept);  // the second pass takes no picture of this record
      left_out[static_cast<std::size_t>(i)] = true;
    }
  }

  ready(count);
  if (!each) return;
  // The records kept passed every check above with more of the budgets left, so they
  // pass again here.
  RecordReader hand_out(bytes, display_name, settings_);
  hand_out.TakePicturesFrom(&pictures);
  if (count > 0) hand_out.Begin(count);
  for (std::int32_t i = 1; i <= count; ++i) {
    if (!left_out[static_cast<std::size_t>(i)]) each(i, *hand_out.ReadRecord(i));
  }
}

std::int16_t qmDatabase::ReadHeader(std::span<const std::uint8_t> bytes,
                                    const std::string& display_name) {
  if (bytes.size() < kHeaderSize)
    RecordReader(bytes, display_name, settings_).Damaged("it is shorter than the 78-byte header");
  const auto header = bytes.first(kHeaderSize);

  // A name of 32 characters fills its field without a zero byte and is read whole.
  const auto name_field = header.subspan(kNameOffset, kNameWidth);
  const auto name_end = std::find(name_field.begin(), name_field.end(), std::uint8_t{0});
  name_ = TextFromAnsi(name_field.first(static_cast<std::size_t>(name_end - name_field.begin())),
                       DatabaseSettings().code_page);

  Flags = BytesToInt16(header.subspan(kAttributesOffset, 2));
  Version = BytesToInt16(header.subspan(kVersionOffset, 2));
  creation_date_ = BytesToInt32(header.subspan(kCreationDateOffset, 4));
  modification_date_ = BytesToInt32(header.subspan(kModificationDateOffset, 4));
  Mods = BytesToInt32(header.subspan(kModificationNumberOffset, 4));

  // This product never writes an application-info block; a file that has one is taken
  // as encrypted and refused.
  if (BytesToInt32(header.subspan(kAppInfoOffset, 4)) > 0) {
    Raise(kReaderEncrypted, "Database encrypted.", kReaderErrorSource);
  }

  DataType = TextFromAnsi(header.subspan(kTypeOffset, kCodeWidth), DatabaseSettings().code_page);
  creator_ = TextFromAnsi(header.subspan(kCreatorOffset, kCodeWidth), DatabaseSettings().code_page);
  return BytesToInt16(header.subspan(kRecordCountOffset, 2));
}

std::uint32_t qmDatabase::RecordOffset(std::span<const std::uint8_t> file, std::int32_t i) {
  const std::size_t entry = kHeaderSize + kRecordEntrySize * static_cast<std::size_t>(i - 1);
  const auto b = file.subspan(entry + kEntryOffsetField, 4);
  return BytesToUInt32(b[0], b[1], b[2], b[3]);
}

Variant qmDatabase::DecodeFieldValue(std::int32_t code, std::span<const std::uint8_t> bytes,
                                     const CodePage& code_page) {
  if (bytes.size() < MinimumDataSize(code)) Raise(err::kSubscript);
  switch (code) {
    case kAlphaNumeric: {
      // Every zero character goes, not only the terminating one.
      std::string text = TextFromAnsi(bytes, code_page);
      std::erase(text, '\0');
      return Variant(std::move(text));
    }
    case kBoolean:
      return Variant(BytesToInt16(bytes) != 0);
    case kDate: {
      const double day = static_cast<double>(BytesToInt32(bytes)) + kDay1904;
      if (day < kFirstDateValue || day > kLastDateValue) Raise(err::kOverflow);
      return Variant::Date(day);
    }
    case kTime:
      return Variant::Date(TimeFromMinutes(BytesToInt32(bytes)));
    case kDIcon:
      return Variant(BytesToInt16(bytes));
    case kDINK:
      return Variant(BitmapWorker().gpMakeBitmap(bytes));
    case kAlarm: {
      // 1904-01-01 plus s seconds, for every unsigned s (values before 1932 included).
      const std::uint32_t s = BytesToUInt32(bytes[0], bytes[1], bytes[2], bytes[3]);
      const std::uint32_t days = s / kSecondsPerDay;
      const std::uint32_t seconds = s % kSecondsPerDay;
      return Variant::Date(kDay1904 + static_cast<double>(days) +
                           static_cast<double>(seconds) / kSecondsPerDay);
    }
    default:
      return Variant();
  }
}

}  // namespace quillmate
