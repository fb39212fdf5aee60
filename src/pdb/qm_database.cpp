/*
 * Cuts header names to width, passes sorting to the record list, and fills a list with one field
 * of every record, each item carrying its record's 1-based number.
 */
#include "pdb/qm_database.h"

#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "util/platform/regional.h"

namespace quillmate {

qmDatabase::qmDatabase() : qmDatabase(std::make_shared<const Settings>()) {}

// Records is declared before settings_, so it is built first; reading the pointer back from its
// structure makes both share one object, even when null was replaced by defaults.
qmDatabase::qmDatabase(SettingsPtr settings)
    : Records(settings ? settings : std::make_shared<const Settings>()),
      settings_(Records.Structure.SharedSettings()) {}

void qmDatabase::SetName(const std::string& value) {
  name_ = pdb::FirstCharacters(value, pdb::kNameWidth);
}

void qmDatabase::SetCreator(const std::string& value) {
  creator_ = pdb::FirstCharacters(value, pdb::kCodeWidth);
}

void qmDatabase::Sort(const std::string& Key, bool AZ, const std::string& Key2, bool AZ2) {
  Records.SortRecords(Key, AZ, Key2, AZ2);
}

void qmDatabase::ListLoad(ListObject& List, const std::string& FieldName,
                          const std::string& InitialValue) {
  List.Clear();
  const std::int32_t count = Records.Count();
  for (std::int32_t i = 1; i <= count; ++i) {
    const qmFieldPtr field = Records.Item(Variant(i))->Fields.Item(Variant(FieldName));
    List.AddItem(field->Value);
    List.SetItemData(List.NewIndex(), i);
  }
  const int items = List.ListCount();
  for (int k = 0; k < items; ++k) {
    // The first match wins, ignoring case; without one the first item is selected.
    if (CompareTextNoCase(List.List(k), InitialValue) == 0) {
      List.SetListIndex(k);
      return;
    }
  }
  if (items != 0) List.SetListIndex(0);
}

}  // namespace quillmate
