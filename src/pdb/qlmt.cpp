#include "pdb/qlmt.h"

namespace quillmate {

std::unique_ptr<qmDatabase> QLMT::OpenDatabase(const std::string& Filename) {
  auto database = std::make_unique<qmDatabase>(settings_);
  database->ReadDatabase(Filename);
  // FillStructure passes over fields met a second time and never fails, so nothing is
  // left pending for the caller.
  if (BuildStructure) database->Records.FillStructure();
  return database;
}

std::unique_ptr<qmDatabase> QLMT::NewDatabase() {
  return std::make_unique<qmDatabase>(settings_);
}

void QLMT::ListLoad(ListObject& List, const std::string& dbFilename, const std::string& FieldName,
                    const std::string& InitialValue) {
  const std::unique_ptr<qmDatabase> database = OpenDatabase(dbFilename);
  database->ListLoad(List, FieldName, InitialValue);
}

}  // namespace quillmate
