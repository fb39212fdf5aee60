// The .PDB reader: checks a database file's bytes and hands out its header and its records
// as views into those bytes. Every count, offset and size is checked before it is used, so
// a damaged or hostile file stops with a numbered error that names the file and the place,
// never with a read outside the bytes or an allocation the file does not call for. A
// salvaging reader tells the damage instead and leaves the damaged records out.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "format/pdb_record_list.h"
#include "util/platform/code_page.h"
#include "util/platform/files.h"

namespace quillmate {

inline constexpr const char* kReaderErrorSource = "VUVEVEZ40";
// The reader's own error numbers (raised with kReaderErrorSource).
inline constexpr int kReaderFileNotFound = 1;    // "File not found: " + path
inline constexpr int kReaderEncrypted = 2;       // "Database encrypted."
inline constexpr int kReaderDamaged = 3;         // names the file and the damaged place
inline constexpr int kReaderNotThisProduct = 4;  // another product's database, named as such

inline constexpr std::uint32_t kNoFieldKey = std::numeric_limits<std::uint32_t>::max();

// What a damaged place costs: the record, one field's value, or nothing (the header's
// record count or an offset of the header is wrong, or bytes follow the last record).
enum class DamageKind : std::uint8_t { kRecordLeftOut, kPictureLeftEmpty, kUnknownType, kFile };

// A damaged place a salvaging read found: the record (1-based; 0 for the header), the field
// (1-based; 0 when the record as a whole is meant), the description with its place
// ("record 3, field 2: its data runs past the end of the file"), and whether the record is
// left out (a picture that cannot be decoded or a field of an unknown type only leaves its
// field empty).
struct ReadDamage {
  std::int32_t record = 0;
  std::int32_t field = 0;
  std::string description;
  bool record_skipped = true;
  DamageKind kind = DamageKind::kRecordLeftOut;
};

// The header values as stored.
struct PdbHeader {
  std::string name;  // up to its first zero byte, from the code page
  std::int16_t attributes = 0;
  std::int16_t version = 0;
  std::int32_t creation_date = 0;  // seconds from 1904-01-01
  std::int32_t modification_date = 0;
  std::int32_t modification_number = 0;
  std::string type;
  std::string creator;
  std::int16_t record_count = 0;  // as stored; may be negative
};

// One field of a record as stored.
struct FieldView {
  const std::string* name = nullptr;  // its 4 bytes as text, zero characters kept
  std::span<const std::uint8_t> name_bytes;
  // The number of its name's key in this reader: two fields are named alike when their
  // numbers are equal. kNoFieldKey for a name without a key.
  std::uint32_t key = 0;
  std::int16_t code = 0;
  std::int16_t size = 0;               // data bytes, padding excluded
  std::span<const std::uint8_t> data;  // `size` bytes inside the file
  // Its picture cannot be decoded (salvaging, or told as undecodable), so the field counts
  // as empty.
  bool picture_damaged = false;
};

class PdbReader {
 public:
  // Reads and checks the header and finds the record list (error 3 when the bytes are
  // shorter than the header, error 2 for an application-info block). `bytes` must outlive
  // the reader; `display_name` names the file in error texts.
  PdbReader(std::span<const std::uint8_t> bytes, std::string display_name,
            const CodePage& code_page);

  // The file at `path`, read whole; error 1 "File not found: " when it does not exist, 75
  // for a folder or a device, 13 when it is plainly no database (a picture, text).
  static FileBytes ReadFile(const std::string& path);

  const PdbHeader& Header() const { return header_; }
  // The header values as stored, unchecked; `bytes` holds at least the 78-byte header.
  static PdbHeader StoredHeader(std::span<const std::uint8_t> bytes, const CodePage& code_page);
  // The records to read: the stored count, or, when that is damaged, the entries the
  // file holds before the first record's body.
  std::int32_t RecordCount() const { return static_cast<std::int32_t>(list_.entries.size()); }
  // Record `i` (1-based) is marked deleted (archived on the handheld, its data kept).
  bool MarkedDeleted(std::int32_t i) const {
    return (list_.entries[static_cast<std::size_t>(i - 1)].attributes &
            pdb::kDeletedRecordAttribute) != 0;
  }

  // From now on, damage is told to `damaged` instead of raised, and a damaged record is
  // left out.
  void SalvageInto(std::function<void(const ReadDamage&)> damaged) {
    damaged_ = std::move(damaged);
  }

  // From now on, a picture that reads whole but of a kind the decoder does not draw, and a
  // field of an unknown type code, is told to `emptied` and its field counts as empty, in a
  // strict read as in a salvaging one.
  void EmptiedFieldsInto(std::function<void(const ReadDamage&)> emptied) {
    undecodable_ = std::move(emptied);
  }

  // What ReadRecord checks beyond the layout (the layout, the sizes and the byte and
  // pixel budgets are always checked).
  struct Checks {
    // No name without a key, no key twice in a record (errors 5 and 457).
    bool names = true;
    // The values that can fail to decode: dates (error 6) and pictures.
    bool values = true;
  };

  // Begins a pass over the records: tells the damage of the header (a record count or an
  // offset that is wrong; raised when not salvaging, told once when salvaging) and sets
  // the budgets. A pass reads records in ascending order.
  void BeginPass();
  // Begins a pass that trusts the passes before: a record whose layout read whole there is
  // laid out again without its checks, and its pictures the pixel budget emptied stay
  // empty. Any other record is checked as in any pass.
  void BeginRereading();
  // Reads record `i` (1-based): fills Fields(), valid until the next call, and returns
  // true; false when salvaging left the record out (its damage has been told).
  bool ReadRecord(std::int32_t i, const Checks& checks);
  bool ReadRecord(std::int32_t i) { return ReadRecord(i, Checks{}); }
  std::span<const FieldView> Fields() const { return fields_; }
  // The number FieldView::key holds for the name key `key` (field_name_key.h), when a
  // field read so far has that key.
  std::optional<std::uint32_t> KeyNumber(const std::string& key) const;

  // Raises the reader's error 3 "The database <name> is damaged: <where>.".
  [[noreturn]] void Damaged(const std::string& where) const;
  // Raises error `number` (as read in record `i`, field `j`) naming the file and the place:
  // "The database <name> is damaged: record 3, field 2: Overflow.".
  [[noreturn]] void FieldFailed(std::int32_t i, std::int32_t j, int number,
                                const std::string& description) const;

 private:
  struct RecordLeftOut {};

  // A field name met in the file, with its stored bytes and its key's number.
  struct KnownName {
    std::uint32_t stored;
    std::string name;
    std::uint32_t key;
  };

  void ReadHeader(const CodePage& code_page);
  // What is wrong with the header offset `offset` of the block `what` ("application-info"):
  // it points into the records. Empty otherwise.
  std::string OffsetDamage(const char* what, std::uint32_t offset) const;
  std::size_t Remaining(std::size_t position) const {
    return position < bytes_.size() ? bytes_.size() - position : 0;
  }
  void Fail(std::int32_t i, std::int32_t j, const std::string& text, bool skips = true);
  [[noreturn]] void FailNow(std::int32_t i, std::int32_t j, const std::string& text);
  void EndIfFailed() const;
  void StartPass();
  void CheckLayout(std::int32_t i);
  // Fills fields_ for record `i`, whose layout read whole in an earlier pass.
  void LayOutAgain(std::int32_t i);
  void CheckNames(std::int32_t i);
  void CheckValues(std::int32_t i);
  // The name stored in `bytes` for the field at `position` (0-based) of its record.
  const KnownName& NameFromFile(std::span<const std::uint8_t> bytes);
  void Claim(std::size_t bytes, std::int32_t record);
  void ClaimPixels(FieldView& view, std::size_t position, std::int32_t record, std::int32_t field,
                   const std::string& place);
  void TellEmptied(const ReadDamage& damage);

  std::span<const std::uint8_t> bytes_;
  std::string display_name_;
  const CodePage& code_page_;
  PdbHeader header_;
  pdb::RecordList list_;
  std::vector<std::string> header_damage_;
  bool header_damage_told_ = false;
  std::optional<pdb::RecordPlaces> places_;  // made by the first pass
  std::function<void(const ReadDamage&)> damaged_;
  std::function<void(const ReadDamage&)> undecodable_;
  bool record_failed_ = false;
  std::size_t budget_ = 0;
  std::size_t unplaced_budget_ = 0;
  std::int64_t pixel_budget_ = 0;
  bool rereading_ = false;
  std::vector<bool> layout_whole_;  // by record: its layout read whole in some pass
  // (record, field) of each picture the pixel budget emptied, in the order read.
  std::vector<std::pair<std::int32_t, std::int32_t>> pictures_emptied_;
  std::vector<FieldView> fields_;
  std::vector<KnownName> names_;
  std::deque<KnownName> record_names_;  // new names past names_, of the record being read
  // The names kept for the whole read (see NameFromFile).
  static constexpr std::size_t kNamesKept = 64;
  // One more than the names_ index of a stored name, by a hash of it (0: none), so that a
  // record's names are found whatever fields it leaves out; never more than half full.
  std::array<std::uint8_t, 2 * kNamesKept> name_slots_{};
  std::unordered_map<std::string, std::uint32_t> key_numbers_;  // every key met, numbered
  std::vector<std::uint32_t> key_seen_;  // by key number: the last record stamp holding it
  std::uint32_t record_stamp_ = 0;
};

// The body offset stored in record entry `i` (1-based); the caller guarantees that the
// entry lies inside `file`.
std::uint32_t RecordBodyOffset(std::span<const std::uint8_t> file, std::int32_t i);

}  // namespace quillmate
