// A Palm database in memory: header values and the record list, with its reader and writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/qm_records.h"
#include "pdb/list_object.h"
#include "util/variant.h"

namespace quillmate {

inline constexpr const char* kReaderErrorSource = "VUVEVEZ40";
// The reader's own error numbers (raised with kReaderErrorSource).
inline constexpr int kReaderFileNotFound = 1;  // "File not found: " + path
inline constexpr int kReaderEncrypted = 2;     // "Database encrypted."
inline constexpr int kReaderDamaged = 3;       // names the file and the damaged place

// A damaged place a salvaging read found: the record (1-based), the field (1-based; 0 when
// the record as a whole is meant), the description with its place ("record 3, field 2: its
// data runs past the end of the file"), and whether the record is left out (a picture that
// cannot be decoded only leaves its field empty).
struct ReadDamage {
  std::int32_t record = 0;
  std::int32_t field = 0;
  std::string description;
  bool record_skipped = true;
};

class qmDatabase {
 public:
  // Settings{}.
  qmDatabase();
  // The file's text is in `settings`' code page, and its lists are made with them.
  explicit qmDatabase(SettingsPtr settings);
  ~qmDatabase();  // also unloads the shared bitmap worker
  qmDatabase(const qmDatabase&) = delete;
  qmDatabase& operator=(const qmDatabase&) = delete;

  std::int32_t Flags = 0;
  std::int32_t Version = 0;
  std::int32_t Mods = 0;
  qmRecords Records;
  std::string DataType;
  DateTime SavedDate = 0;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);  // keeps the first 32 characters
  const std::string& Creator() const { return creator_; }
  void SetCreator(const std::string& value);  // keeps the first 4 characters
  qmFields& Structure() { return Records.Structure; }
  const qmFields& Structure() const { return Records.Structure; }

  // Drops valueless fields, then writes the file atomically.
  void SaveDatabase(const std::string& filename);
  // SaveDatabase one record at a time, for a caller that makes each record once and need
  // not hold them all: AddRecordToSave settles the record as SaveDatabase would (dropping
  // its valueless fields) and keeps only its bytes, so the caller may let it go;
  // SaveAddedRecords writes the records added, in order, with the header members, and
  // raises what SaveDatabase would have raised for them. Records takes no part.
  void AddRecordToSave(qmRecord& record);
  void SaveAddedRecords(const std::string& filename);
  // The whole file image, in memory.
  std::vector<std::uint8_t> SaveDatabaseByteStream();

  void Sort(const std::string& Key, bool AZ, const std::string& Key2, bool AZ2);
  void ListLoad(ListObject& List, const std::string& FieldName, const std::string& InitialValue);

  // Reader entry points (used by QLMT). `display_name` names the file in error texts.
  void ReadDatabase(const std::string& path);
  void ReadDatabaseBytes(std::span<const std::uint8_t> bytes, const std::string& display_name);
  // Reads the database at `path` one record at a time, for a caller that needs each record
  // once and not all of them together. A first pass checks and decodes the whole file, so
  // a damaged one fails (as ReadDatabase would) before anything is handed out, and fills
  // the header members and Structure; `ready` then learns the record count, and a second
  // pass hands each record to `each` in order and lets it go. Records stays empty.
  // Pictures are decoded once, in the first pass, and kept until their record is handed out.
  void ReadDatabaseRecordByRecord(
      const std::string& path, const std::function<void(std::int32_t count)>& ready,
      const std::function<void(std::int32_t index, const qmRecord& record)>& each);
  void ReadDatabaseBytesRecordByRecord(
      std::span<const std::uint8_t> bytes, const std::string& display_name,
      const std::function<void(std::int32_t count)>& ready,
      const std::function<void(std::int32_t index, const qmRecord& record)>& each);

  // ReadDatabaseRecordByRecord that goes on past damage: the header and record list must
  // be whole, but a record that cannot be read is left out and told to `damaged` with
  // every damaged place found in it, and a picture that cannot be decoded leaves its field
  // empty (and is told too). `ready` learns the count of records in the file; `each`
  // receives the whole records with their place in the file. With `each` empty the
  // records are checked only.
  void SalvageDatabase(const std::string& path,
                       const std::function<void(std::int32_t count)>& ready,
                       const std::function<void(std::int32_t index, const qmRecord& record)>& each,
                       const std::function<void(const ReadDamage& damage)>& damaged);
  void SalvageDatabaseBytes(
      std::span<const std::uint8_t> bytes, const std::string& display_name,
      const std::function<void(std::int32_t count)>& ready,
      const std::function<void(std::int32_t index, const qmRecord& record)>& each,
      const std::function<void(const ReadDamage& damage)>& damaged);

  // The raw header dates (seconds from 1904-01-01 as stored).
  std::int32_t CreationDate() const { return creation_date_; }
  std::int32_t ModificationDate() const { return modification_date_; }

  // Internal to the reader (public for tests). The body offset stored in record entry
  // `i` (1-based); the caller guarantees that the entry lies inside `file`.
  static std::uint32_t RecordOffset(std::span<const std::uint8_t> file, std::int32_t i);
  // The value of one field's data bytes by type code; empty for an unknown code.
  // Error 9 when the bytes are too few for the type; error 6 for a Date outside the
  // range of date values.
  static Variant DecodeFieldValue(std::int32_t code, std::span<const std::uint8_t> bytes,
                                  const CodePage& code_page);
  // The settings the database was made with (Settings{} when none).
  const Settings& DatabaseSettings() const { return *settings_; }
  const SettingsPtr& SharedSettings() const { return settings_; }

 private:
  // What the writer's size pass leaves for its write pass: the header and every record's
  // body, made before the file is begun.
  struct SavePlan;
  // The plan records are being added to (made on first use).
  SavePlan& PendingSave();
  // The header part of a plan: the checks, the header and the record list's length.
  void PlanHeader(SavePlan& plan, std::int32_t record_count) const;
  // The body of one record: each field's data is made (setting its Size) and, before it, the
  // field count and descriptors. `text_dates`, when not empty, holds for each field by
  // position the date its text was found to read as, if it was.
  static void PlanRecord(SavePlan& plan, qmRecord& record, std::int32_t record_number,
                         std::span<const std::optional<DateTime>> text_dates,
                         const Settings& settings);
  // The write pass: appends the file's bytes to `out` in order, calling `take_piece` after
  // each part so that a caller may take what has gathered.
  static void WriteSavedBytes(const SavePlan& plan, std::vector<std::uint8_t>& out,
                              const std::function<void()>& take_piece);

  // Checks the file's length, sets the header members from its header and returns the
  // record count.
  std::int16_t ReadHeader(std::span<const std::uint8_t> bytes, const std::string& display_name);
  // The file at `path`, read whole (reader errors 1 when it does not exist), and its date.
  std::string ReadFile(const std::string& path);

  // Held by shared_ptr so that this header needs no definition of SavePlan.
  std::shared_ptr<SavePlan> pending_save_;
  SettingsPtr settings_;  // never null
  std::string name_;
  std::string creator_;
  std::int32_t creation_date_ = 0;
  std::int32_t modification_date_ = 0;
};

}  // namespace quillmate
