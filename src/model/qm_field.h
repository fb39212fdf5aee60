// One typed value of a record, and the key under which field lists file it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "format/field_name_key.h"
#include "format/field_types.h"
#include "util/compact_text.h"
#include "util/platform/code_page.h"
#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate {

class qmField {
 public:
  // A large database holds hundreds of thousands of fields: the name and the value keep
  // short text in place, and the small members share one word.
  CompactText Name;
  Variant Value;
  std::int32_t Code = kAlphaNumeric;
  std::int16_t Size = 0;   // data bytes in a database file, padding excluded
  std::int16_t Depth = 8;  // pixel size a picture is encoded at

  std::string Key(const CodePage& code_page) const { return FieldKey(Name, code_page); }
  // The value as text by type code, dates and numbers in the regional forms; never fails
  // (empty text when it cannot convert).
  std::string TextValue(const RegionalSettings& regional) const;
  // TextValue into `text`, reusing its room: for writing many values.
  void TextValueInto(std::string& text, const RegionalSettings& regional) const;
  // Sets the value from text by type code; never fails.
  void SetTextValue(const std::string& text);
  // The value's text followed by one zero character (the writer's AlphaNumeric data).
  std::string StoredText(const RegionalSettings& regional) const;
};

using qmFieldPtr = std::shared_ptr<qmField>;

}  // namespace quillmate
