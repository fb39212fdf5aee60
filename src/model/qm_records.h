// The ordered, unkeyed list of records of a database, with its template field list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/qm_fields.h"
#include "model/qm_record.h"
#include "util/variant.h"

namespace quillmate {

class qmRecords {
 public:
  qmRecords() = default;
  // The lists of this database file their fields under `settings` (see qmFields).
  explicit qmRecords(SettingsPtr settings) : Structure(std::move(settings)) {}

  qmFields Structure;

  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
  // Position 1..Count; error 9 out of range, 5 for text.
  qmRecordPtr Item(const Variant& vntIndexKey) const;
  void AddRecord(qmRecordPtr Rec);
  qmRecordPtr Add();
  qmRecordPtr Clone(const Variant& vntIndexKey);
  void AddField(const std::string& FieldName, std::int32_t FieldCode);
  void RemoveField(const std::string& FieldName);
  void SetSelected(bool NewFlag);
  bool AnySelected() const;
  void Remove(const Variant& vntIndexKey);
  void RemoveAll();
  template <typename... Args>
  Variant Action(const Args&...) {
    return Variant();
  }

  std::vector<qmRecordPtr>::const_iterator begin() const { return records_.begin(); }
  std::vector<qmRecordPtr>::const_iterator end() const { return records_.end(); }

  // Internal to the object model, the reader and the writer.
  void FillStructure();
  // FillStructure for the field a record holds at `position` (0-based): adds it to
  // Structure unless the structure has it, and returns the field added (to take the
  // value), or null.
  qmFieldPtr AddToStructure(std::size_t position, const std::string& name, std::int32_t code,
                            std::int16_t size);
  void SortRecords(const std::string& Key, bool AZ, const std::string& Key2, bool AZ2);
  // A record without fields whose list has Structure's settings.
  qmRecordPtr NewRecord() const;
  // Reserves room for `count` records (the reader knows the count up front).
  void Reserve(std::size_t count) { records_.reserve(count); }

 private:
  std::vector<qmRecordPtr> records_;
};

}  // namespace quillmate
