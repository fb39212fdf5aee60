// A Palm database in memory: header values and the record list, with its reader and writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/pdb_reader.h"
#include "format/pdb_writer.h"
#include "model/qm_records.h"
#include "pdb/list_object.h"
#include "util/platform/files.h"
#include "util/settings.h"
#include "util/variant.h"

namespace quillmate {

class qmDatabase {
 public:
  // Settings{}.
  qmDatabase();
  // The file's text is in `settings`' code page, and its lists are made with them.
  explicit qmDatabase(SettingsPtr settings);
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

  // Drops valueless fields, then writes the file atomically through `write`.
  void SaveDatabase(const std::string& filename, FileWriteStep& write = SystemFileWrite());
  // The whole file image, in memory.
  std::vector<std::uint8_t> SaveDatabaseByteStream();

  void Sort(const std::string& Key, bool AZ, const std::string& Key2, bool AZ2);
  void ListLoad(ListObject& List, const std::string& FieldName, const std::string& InitialValue);

  // Reader entry points (used by QLMT). `display_name` names the file in error texts.
  void ReadDatabase(const std::string& path);
  void ReadDatabaseBytes(std::span<const std::uint8_t> bytes, const std::string& display_name);

  // The raw header dates (seconds from 1904-01-01 as stored).
  std::int32_t CreationDate() const { return creation_date_; }
  std::int32_t ModificationDate() const { return modification_date_; }

  // The settings the database was made with (Settings{} when none).
  const Settings& DatabaseSettings() const { return *settings_; }
  const SettingsPtr& SharedSettings() const { return settings_; }

 private:
  // The writer's header values of this database.
  PdbWriterHeader WriterHeader() const;
  // Takes the header values a refused database still shows: all but type and creator,
  // which lie after the application-info offset that refuses it.
  void TakeHeaderBeforeTheCodes(const PdbHeader& header);

  SettingsPtr settings_;  // never null

  std::string name_;
  std::string creator_;
  std::int32_t creation_date_ = 0;
  std::int32_t modification_date_ = 0;
};

}  // namespace quillmate
