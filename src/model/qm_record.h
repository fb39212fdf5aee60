// One record of a database: its fields and a selection flag.
#pragma once

#include <memory>

#include "model/qm_fields.h"
#include "util/variant.h"

namespace quillmate {

class qmRecord {
 public:
  qmFields Fields;
  bool Selected = false;

  // Does nothing and returns the empty value.
  template <typename... Args>
  Variant Action(const Args&...) {
    return Variant();
  }
};

using qmRecordPtr = std::shared_ptr<qmRecord>;

}  // namespace quillmate
