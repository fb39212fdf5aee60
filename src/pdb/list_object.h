// What ListLoad needs of a list control (0-based item indexes, as a list box has).
#pragma once

#include <cstdint>
#include <string>

#include "util/variant.h"

namespace quillmate {

class ListObject {
 public:
  virtual ~ListObject() = default;
  virtual void Clear() = 0;
  // Appends an item shown as the list's own text of the value; the list may sort.
  virtual void AddItem(const Variant& item) = 0;
  virtual int NewIndex() const = 0;
  virtual void SetItemData(int index, std::int32_t data) = 0;
  virtual int ListCount() const = 0;
  virtual std::string List(int index) const = 0;
  virtual void SetListIndex(int index) = 0;
};

}  // namespace quillmate
