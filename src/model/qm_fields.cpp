/*
 * Keeps fields in order beside a parallel list of their keys, packed into numbers where they fit,
 * and adds a hash index once the list outgrows a short scan. Adding takes the key from the name
 * and refuses a duplicate; a later change to a field's Name does not refile it. A lookup by value
 * first becomes a Lookup, which FindField resolves by position, packed key or key text. Field
 * pointers, packed keys and any long keys must stay at matching positions, so adding or removing
 * has to change them together, and the index too.
 */
#include "model/qm_fields.h"

#include <algorithm>
#include <utility>

#include "format/field_name_key.h"
#include "model/list_position.h"
#include "util/ascii_text.h"
#include "util/error.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

}  // namespace

// Copies the containers but shares the field objects: a value set through one list shows in the
// other, while adding or removing affects one list alone.
qmFields::qmFields(const qmFields& other)
    : settings_(other.settings_),
      fields_(other.fields_),
      keys_(other.keys_),
      rare_(other.rare_ ? std::make_unique<Rare>(*other.rare_) : nullptr) {}

qmFields& qmFields::operator=(const qmFields& other) {
  // The copy is complete before the move replaces anything, so a failed allocation leaves this
  // list as it was. The other list's settings come along.
  if (this != &other) *this = qmFields(other);
  return *this;
}

const Settings& qmFields::ListSettings() const {
  static const Settings kDefaults;
  return settings_ ? *settings_ : kDefaults;
}

qmFields::Rare& qmFields::RareParts() {
  if (!rare_) rare_ = std::make_unique<Rare>();
  return *rare_;
}

qmFieldPtr qmFields::AddField(const std::string& Name, std::int32_t Code, std::int16_t Size) {
  qmFieldPtr field = AddFieldIfNew(Name, Code, Size);
  if (!field) Raise(err::kKeyExists);
  return field;
}

qmFieldPtr qmFields::AddFieldIfNew(const std::string& Name, std::int32_t Code, std::int16_t Size) {
  // Readers add hundreds of thousands of fields to short lists: for ASCII names the packed
  // key is all the duplicate test needs.
  if (!HasIndex()) {
    // Only the first four characters make this key, so "Name1" and "Name2" collide and the second
    // is refused. kLongKey here means a name that is too short or not ASCII at its start, which
    // the slower path below decides.
    const PackedKey packed = PackAsciiName(Name);
    if (packed != kLongKey) {
      if (std::find(keys_.begin(), keys_.end(), packed) != keys_.end()) return nullptr;
      return Append(Name, Code, Size, std::string());
    }
  }
  std::string key;
  if (!TryFieldKey(Name, key, ListSettings().code_page)) Raise(err::kInvalidCall);
  if (HasKey(key)) return nullptr;
  return Append(Name, Code, Size, std::move(key));
}

qmFieldPtr qmFields::Append(const std::string& Name, std::int32_t Code, std::int16_t Size,
                            std::string key) {
  qmFieldPtr field;
  if (spare_.used < spare_.count) {
    // Shares the block's ownership: the block lives as long as any of its fields.
    field = qmFieldPtr(spare_.block, &spare_.block[spare_.used++]);
    if (spare_.used == spare_.count) spare_ = SpareFields();
  } else {
    field = std::make_shared<qmField>();
  }
  field->Name = Name;
  field->Code = Code;
  field->Size = Size;
  // An empty key stands for the name's ASCII key, which packs.
  const PackedKey packed = key.empty() ? PackAsciiName(Name) : Pack(key);
  // Earlier fields need blank entries to keep positions matching: after three packed keys, the
  // first long one finds three blanks and becomes the fourth entry.
  if (packed == kLongKey && !HasLongKeys()) RareParts().long_keys.resize(fields_.size());
  fields_.push_back(field);
  keys_.push_back(packed);
  // The first long key of a list made its room above, which is empty when the list was.
  if (HasLongKeys() || packed == kLongKey) {
    rare_->long_keys.push_back(packed == kLongKey ? key : std::string());
  }
  if (HasIndex()) {
    rare_->index.emplace(KeyAt(fields_.size() - 1), field);
  } else if (fields_.size() > kIndexedFrom) {
    // The 17th field leads here: all 17 keys go in, with room for 34. The index then stays in use
    // even if removals shorten the list below that.
    auto& index = RareParts().index;
    index.reserve(fields_.size() * 2);
    for (std::size_t i = 0; i < fields_.size(); ++i) index.emplace(KeyAt(i), fields_[i]);
  }
  return field;
}

// "ID:41424344" has 8 digits and packs to 0x8000000041424344: the count in the top four bits, the
// digits in the lower 60, hence the limit of 15. Lower-case digits are refused, so callers pass
// upper case.
qmFields::PackedKey qmFields::Pack(std::string_view upper_key) {
  constexpr std::size_t kMaxPackedDigits = 15;
  if (upper_key.size() < 4 || upper_key.size() > 3 + kMaxPackedDigits ||
      upper_key.substr(0, 3) != "ID:") {
    return kLongKey;
  }
  PackedKey value = 0;
  for (char c : upper_key.substr(3)) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return kLongKey;
    }
    value = value << 4 | static_cast<PackedKey>(digit);
  }
  // The digit count keeps leading zeros apart ("ID:041" is not "ID:41") and is never 0.
  return static_cast<PackedKey>(upper_key.size() - 3) << 60 | value;
}

// Must give the same number as Pack on the name's key text, since both are compared with keys_.
// "A", a tab and "BC" give 7 digits, 0x7000000004194243. The count is 4 to 8, so a packed name
// never equals kLongKey.
qmFields::PackedKey qmFields::PackAsciiName(std::string_view name) {
  if (name.size() < 4) return kLongKey;
  PackedKey value = 0;
  PackedKey digits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x80) return kLongKey;
    // As the key text has it: one digit below 0x10 (no leading zero), else two.
    const PackedKey width = byte < 0x10 ? 1 : 2;
    value = value << (4 * width) | byte;
    digits += width;
  }
  return digits << 60 | value;
}

std::string qmFields::KeyAt(std::size_t index) const {
  const PackedKey packed = keys_[index];
  if (packed == kLongKey) return rare_->long_keys[index];
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const auto digits = static_cast<std::size_t>(packed >> 60);
  std::string key = "ID:";
  for (std::size_t k = digits; k-- > 0;) key.push_back(kHexDigits[(packed >> (4 * k)) & 0xF]);
  return key;
}

bool qmFields::KeyAtIs(std::size_t index, const std::string& upper_key, PackedKey packed) const {
  if (packed != kLongKey) return keys_[index] == packed;
  return keys_[index] == kLongKey && rare_->long_keys[index] == upper_key;
}

bool qmFields::HasKey(const std::string& upper_key) const {
  if (HasIndex()) return rare_->index.contains(upper_key);
  return IndexOfKey(upper_key) != kNoIndex;
}

std::size_t qmFields::IndexOfKey(const std::string& upper_key) const {
  if (HasIndex()) {
    auto hit = rare_->index.find(upper_key);
    if (hit == rare_->index.end()) return kNoIndex;
    // The index holds the field, not its place, so a removal need not renumber other entries; the
    // place costs this scan by pointer.
    auto at = std::find(fields_.begin(), fields_.end(), hit->second);
    return static_cast<std::size_t>(at - fields_.begin());
  }
  const PackedKey packed = Pack(upper_key);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (KeyAtIs(i, upper_key, packed)) return i;
  }
  return kNoIndex;
}

qmFieldPtr qmFields::FindKey(std::string_view key) const {
  const std::string upper = AsciiUpper(key);
  if (HasIndex()) {
    auto hit = rare_->index.find(upper);
    return hit == rare_->index.end() ? nullptr : hit->second;
  }
  const std::size_t index = IndexOfKey(upper);
  return index == kNoIndex ? nullptr : fields_[index];
}

// A QmError is kept in error_ rather than raised, for Item or Remove to raise later. The key
// depends on the code page, so a Lookup fits only lists with the same settings.
qmFields::Lookup::Lookup(const Variant& vntIndexKey, const Settings& settings) {
  try {
    if (SelectsByPosition(vntIndexKey)) {
      by_position_ = true;
      position_ = vntIndexKey;
      return;
    }
    const std::string text = vntIndexKey.ToText(settings.regional);
    std::optional<std::string> key = ColumnFieldKey(text, settings);
    if (!key) {
      error_ = err::kInvalidCall;
      return;
    }
    key_ = std::move(*key);
    // A name of ASCII characters compares by its packed key, no key text needed. (Numeric
    // text is a key too: no key is numeric, so it finds nothing.)
    if (!IsKeyText(text) && !ParseNumber(text, settings.regional)) {
      // Key text must not get here: "ID:41" would be packed as if it were a name starting with
      // "ID:4".
      packed_name_ = PackAsciiName(text);
    }
  } catch (const QmError& error) {
    error_ = error.Number();
  }
}

// In an indexed list a lookup by key leaves found.index at 0 unless need_index is true, so a
// caller that uses the position, as Remove does, must ask for it.
qmFields::Found qmFields::FindField(const Lookup& lookup, bool need_index) const {
  Found found;
  found.error = lookup.error_;
  if (found.error != 0) return found;
  if (lookup.by_position_) {
    try {
      found.index = PositionIndex(lookup.position_, fields_.size());
      found.field = fields_[found.index];
    } catch (const QmError& error) {
      found.error = error.Number();
    }
    return found;
  }
  if (lookup.packed_name_ != kLongKey && !HasIndex()) {
    const auto at = std::find(keys_.begin(), keys_.end(), lookup.packed_name_);
    if (at != keys_.end()) {
      found.index = static_cast<std::size_t>(at - keys_.begin());
      found.field = fields_[found.index];
    }
  } else if (need_index || !HasIndex()) {
    found.index = IndexOfKey(lookup.key_);
    if (found.index != kNoIndex) found.field = fields_[found.index];
  } else {
    const auto hit = rare_->index.find(lookup.key_);
    if (hit != rare_->index.end()) found.field = hit->second;
  }
  if (!found.field) found.error = err::kInvalidCall;
  return found;
}

qmFieldPtr qmFields::Item(const Variant& vntIndexKey) const {
  Found found = FindField(Lookup(vntIndexKey, ListSettings()), false);
  if (!found.field) Raise(found.error);
  return found.field;
}

qmFieldPtr qmFields::TryItem(const Variant& vntIndexKey) const {
  return FindField(Lookup(vntIndexKey, ListSettings()), false).field;
}

qmFieldPtr qmFields::TryItem(const Lookup& lookup) const {
  return FindField(lookup, false).field;
}

const qmField* qmFields::Find(const Lookup& lookup) const {
  // The usual case, an ASCII name in a short list, straight from the packed keys.
  if (lookup.error_ == 0 && !lookup.by_position_ && lookup.packed_name_ != kLongKey &&
      !HasIndex()) {
    const auto at = std::find(keys_.begin(), keys_.end(), lookup.packed_name_);
    return at == keys_.end() ? nullptr
                             : fields_[static_cast<std::size_t>(at - keys_.begin())].get();
  }
  return FindField(lookup, false).field.get();
}

qmFieldPtr qmFields::ItemDef(const Variant& vntIndexKey, const Variant& Default) const {
  if (qmFieldPtr field = TryItem(vntIndexKey)) return field;
  // This field is in no list: writing to it changes nothing here, and each miss makes a fresh one.
  auto detached = std::make_shared<qmField>();
  detached->Value = Default;
  return detached;
}

bool qmFields::Exists(const Variant& vntIndexKey) const {
  return TryItem(vntIndexKey) != nullptr;
}

void qmFields::Remove(const Variant& vntIndexKey) {
  Found found = FindField(Lookup(vntIndexKey, ListSettings()), true);
  if (!found.field) Raise(found.error);
  EraseAt(found.index);
}

void qmFields::EraseAt(std::size_t index) {
  // KeyAt reads the key lists at this position, so the index entry has to go before they are
  // erased.
  if (HasIndex()) rare_->index.erase(KeyAt(index));
  fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(index));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  if (HasLongKeys()) {
    rare_->long_keys.erase(rare_->long_keys.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

// Compacts in place: `kept` is the next free slot and never passes i, so the key at i is still
// intact when KeyAt reads it. With A, B, C, D and B doomed, C moves to slot 1, D to slot 2, and
// the resize drops slot 3.
std::int32_t qmFields::RemoveWhere(const std::function<bool(const qmField&)>& doomed) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (doomed(*fields_[i])) {
      if (HasIndex()) rare_->index.erase(KeyAt(i));
      continue;
    }
    if (kept != i) {
      fields_[kept] = std::move(fields_[i]);
      keys_[kept] = keys_[i];
      if (HasLongKeys()) rare_->long_keys[kept] = std::move(rare_->long_keys[i]);
    }
    ++kept;
  }
  const auto removed = static_cast<std::int32_t>(fields_.size() - kept);
  fields_.resize(kept);
  keys_.resize(kept);
  if (HasLongKeys()) rare_->long_keys.resize(kept);
  return removed;
}

// The settings and any unused spare fields stay for the next adds; the index and long keys go, so
// the list is scanned again until it grows.
void qmFields::RemoveAll() {
  fields_.clear();
  keys_.clear();
  rare_.reset();
}

void qmFields::Reserve(std::size_t count) {
  fields_.reserve(count);
  keys_.reserve(count);
  // With 3 fields held, Reserve(10) makes 7 ahead. A block is made only when no spares are left,
  // and not for a single field, where it would save no allocation.
  const std::size_t more = count > fields_.size() ? count - fields_.size() : 0;
  if (more > 1 && spare_.used == spare_.count) {
    spare_.block = std::make_shared<qmField[]>(more);
    spare_.used = 0;
    spare_.count = more;
  }
}

}  // namespace quillmate
