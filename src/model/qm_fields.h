// An ordered list of fields, 1-based, filed under FieldKey and searchable by position, key
// or name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/qm_field.h"
#include "util/settings.h"
#include "util/variant.h"

namespace quillmate {

class qmFields {
 public:
  // Lookup rule of Item, ItemDef, Exists and Remove: a number (or text that reads as a
  // number, which then never matches) selects by position or key; text beginning "ID:" in
  // any case is a key; any other text is a field name. Errors: 9 for a position out of
  // range, 5 for a key or name not in the list.
  //
  // A list files its fields under the keys of its settings' code page and reads lookup
  // values by their regional settings; a list made without settings uses Settings{}.
  qmFields() = default;
  explicit qmFields(SettingsPtr settings) : settings_(std::move(settings)) {}
  qmFields(const qmFields& other);
  qmFields(qmFields&&) noexcept = default;
  qmFields& operator=(const qmFields& other);
  qmFields& operator=(qmFields&&) noexcept = default;
  ~qmFields() = default;

  qmFieldPtr AddField(const std::string& Name, std::int32_t Code, std::int16_t Size);
  qmFieldPtr Add(const std::string& Name, std::int32_t Code) { return AddField(Name, Code, 1); }
  qmFieldPtr Item(const Variant& vntIndexKey) const;
  qmFieldPtr ItemDef(const Variant& vntIndexKey, const Variant& Default) const;
  bool Exists(const Variant& vntIndexKey) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(fields_.size()); }
  void Remove(const Variant& vntIndexKey);
  void RemoveAll();

  const Settings& ListSettings() const;
  const SettingsPtr& SharedSettings() const { return settings_; }

  std::vector<qmFieldPtr>::const_iterator begin() const { return fields_.begin(); }
  std::vector<qmFieldPtr>::const_iterator end() const { return fields_.end(); }

  // Internal to the object model, the reader and the writer.
  // The lookup rule applied to one value, worked out once: looking up the same column in
  // every record then neither converts the value to text nor reads it as a number again.
  class Lookup {
   public:
    // `settings` are those of the lists it looks in.
    Lookup(const Variant& vntIndexKey, const Settings& settings);

   private:
    friend class qmFields;
    bool by_position_ = false;
    Variant position_;               // the value, when it selects by position
    std::uint64_t packed_name_ = 0;  // a name's packed key, or 0 (kLongKey)
    std::string key_;                // the upper-case key otherwise
    int error_ = 0;                  // the lookup can find nothing: the error it fails with
  };
  // The field the lookup finds, or null; never fails.
  qmFieldPtr TryItem(const Variant& vntIndexKey) const;
  qmFieldPtr TryItem(const Lookup& lookup) const;
  // TryItem for loops over many records: the field itself, without taking a share in it.
  const qmField* Find(const Lookup& lookup) const;
  // The field filed under `key` (compared without regard to case), or null.
  qmFieldPtr FindKey(std::string_view key) const;
  // AddField, but null instead of error 457 when the name's key is already in the list.
  // Error 5 for a name of fewer than four characters.
  qmFieldPtr AddFieldIfNew(const std::string& Name, std::int32_t Code, std::int16_t Size);
  // Removes in one pass every field for which `doomed` holds and returns how many went;
  // the others keep their order. Removing many fields one by one would move the rest of
  // the list each time.
  std::int32_t RemoveWhere(const std::function<bool(const qmField&)>& doomed);
  // Reserves room for `count` fields (the reader knows the count up front).
  void Reserve(std::size_t count);

 private:
  // Where a lookup landed: the field and its 0-based index, or the error number it
  // failed with.
  struct Found {
    qmFieldPtr field;
    std::size_t index = 0;
    int error = 0;
  };
  // The lookup rule; `need_index` asks for the index too, which a keyed lookup of a long
  // list does not otherwise compute.
  Found FindField(const Lookup& lookup, bool need_index) const;
  bool HasKey(const std::string& upper_key) const;
  // Index of the field under an upper-case key, or npos.
  std::size_t IndexOfKey(const std::string& upper_key) const;
  qmFieldPtr Append(const std::string& Name, std::int32_t Code, std::int16_t Size, std::string key);
  void EraseAt(std::size_t index);

  // Lists longer than this get a hash index of their keys; shorter ones are scanned.
  static constexpr std::size_t kIndexedFrom = 16;

  // Fields made ahead, in one block, by Reserve and handed out by Append: one allocation per
  // record instead of one per field. A copied list starts without spares of its own, so no
  // two lists ever hand out the same field.
  struct SpareFields {
    std::shared_ptr<qmField[]> block;
    std::size_t used = 0;
    std::size_t count = 0;
    SpareFields() = default;
    SpareFields(const SpareFields&) {}
    SpareFields& operator=(const SpareFields&) { return *this; }
  };

  // Keys are "ID:" and upper-case hexadecimal digits. One of up to 15 digits is held packed
  // in a number (8 bytes instead of a 32-byte string per field); a longer one (possible
  // with double-byte code pages) is held as text in Rare::long_keys and packed as kLongKey.
  using PackedKey = std::uint64_t;
  static constexpr PackedKey kLongKey = 0;
  // The packed form of an upper-case key, or kLongKey when it has no packed form.
  static PackedKey Pack(std::string_view upper_key);
  // The packed key of a name whose first four characters are ASCII, straight from its
  // bytes (no key text made); kLongKey for any other name.
  static PackedKey PackAsciiName(std::string_view name);
  std::string KeyAt(std::size_t index) const;
  bool KeyAtIs(std::size_t index, const std::string& upper_key, PackedKey packed) const;

  // What only unusual lists need, kept behind one pointer: a database has a field list
  // per record, and most hold a few fields with ASCII names.
  struct Rare {
    std::vector<std::string> long_keys;  // empty, or the long keys at the fields' positions
    std::unordered_map<std::string, qmFieldPtr> index;  // all keys, once the list is long
  };
  // The part of Rare that holds something, made on first use.
  Rare& RareParts();
  bool HasIndex() const { return rare_ && !rare_->index.empty(); }
  bool HasLongKeys() const { return rare_ && !rare_->long_keys.empty(); }

  SettingsPtr settings_;  // null for Settings{}
  std::vector<qmFieldPtr> fields_;
  std::vector<PackedKey> keys_;  // key of each field, same positions
  std::unique_ptr<Rare> rare_;
  SpareFields spare_;
};

}  // namespace quillmate
