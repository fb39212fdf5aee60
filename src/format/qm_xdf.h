// A transfer definition: the data file, the database file, the database's name, type and
// creator, and the columns (four-character names and type codes). Read from and written
// to a ".xdf" file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/platform/files.h"
#include "util/settings.h"

namespace quillmate {

class qmXDF {
 public:
  // The definition file is read and written in the code page of its settings, and its type
  // codes read as numbers by their regional settings; without settings, Settings{}.
  qmXDF() = default;
  explicit qmXDF(Settings settings) : settings_(std::move(settings)) {}
  const Settings& XdfSettings() const { return settings_; }

  std::string Filename;
  bool IsChanged = false;
  std::string DatabaseName;
  std::string CreatorID;
  std::string DataType;

  const std::string& DataFilename() const { return data_filename_; }
  void SetDataFilename(const std::string& value);  // case-blind compare; sets IsChanged
  const std::string& PDBFilename() const { return pdb_filename_; }
  void SetPDBFilename(const std::string& value);
  std::int16_t NumFields() const { return num_fields_; }
  void SetNumFields(std::int16_t value);                    // non-zero: fresh arrays, IsChanged
  const std::string& FieldNames(int index) const;           // 1..NumFields, else error 9
  void SetFieldNames(int index, const std::string& value);  // NUL-padded, cut to 4
  // The name as it was given (the definition file may spell it longer than four).
  const std::string& FieldSpelling(int index) const;
  std::int16_t FieldTypes(int index) const;
  void SetFieldTypes(int index, std::int16_t value);

  void Load(const std::string& NewFilename);
  // Writes the definition to Filename through `write`, replacing it atomically.
  void Save(FileWriteStep& write = SystemFileWrite());

 private:
  Settings settings_;
  std::string data_filename_;
  std::string pdb_filename_;
  std::int16_t num_fields_ = 0;
  std::vector<std::string> field_names_;
  std::vector<std::string> field_spellings_;
  std::vector<std::int16_t> field_types_;
};

// The definition file that goes with a data file: its name with ".xdf", beside it. The
// definition an import fills in is saved there to convert the data file back.
std::string DefinitionFileFor(const std::string& data_filename);

}  // namespace quillmate
