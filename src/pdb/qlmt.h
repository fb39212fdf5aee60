// The component's front door: opens and creates databases, loads a field into a list.
#pragma once

#include <memory>
#include <string>

#include "pdb/list_object.h"
#include "pdb/qm_database.h"

namespace quillmate {

class QLMT {
 public:
  // The databases it opens and creates are made with `settings` (Settings{} without).
  QLMT() = default;
  explicit QLMT(SettingsPtr settings) : settings_(std::move(settings)) {}

  bool BuildStructure = true;

  std::unique_ptr<qmDatabase> OpenDatabase(const std::string& Filename);
  std::unique_ptr<qmDatabase> NewDatabase();
  void ListLoad(ListObject& List, const std::string& dbFilename, const std::string& FieldName,
                const std::string& InitialValue);

 private:
  SettingsPtr settings_;
};

}  // namespace quillmate
