// An ordered list of fields, 1-based, filed under FieldKey and searchable by position, key
// or name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/qm_field.h"
#include "util/variant.h"

namespace quillmate {

class qmFields {
 public:
  // Lookup rule of Item, ItemDef, Exists and Remove: a number (or text that reads as a
  // number, which then never matches) selects by position or key; text beginning "ID:" in
  // any case is a key; any other text is a field name. Errors: 9 for a position out of
  // range, 5 for a key or name not in the list.
  qmFieldPtr AddField(const std::string& Name, std::int32_t Code, std::int16_t Size);
  qmFieldPtr Add(const std::string& Name, std::int32_t Code) { return AddField(Name, Code, 1); }
  qmFieldPtr Item(const Variant& vntIndexKey) const;
  qmFieldPtr ItemDef(const Variant& vntIndexKey, const Variant& Default) const;
  bool Exists(const Variant& vntIndexKey) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(fields_.size()); }
  void Remove(const Variant& vntIndexKey);
  void RemoveAll();

  std::vector<qmFieldPtr>::const_iterator begin() const { return fields_.begin(); }
  std::vector<qmFieldPtr>::const_iterator end() const { return fields_.end(); }

 private:
  std::vector<qmFieldPtr> fields_;
  std::vector<std::string> keys_;  // upper-case key of each field, same positions
};

}  // namespace quillmate
