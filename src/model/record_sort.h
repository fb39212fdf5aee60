// Sort keys of records and the order between them, used by qmRecords::SortRecords.
#pragma once

#include <string>

#include "model/qm_record.h"
#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate {

// The value that stands for `record` when ordering by `field_name`: empty text for an empty
// name, a missing field or a picture field; a double for a numeric value (numbers, truth
// values, the empty value, numeric text in the regional number format); otherwise the text
// or date-time itself.
Variant SortKeyValue(const qmRecord& record, const std::string& field_name,
                     const RegionalSettings& regional);

// Orders two sort keys: <0, 0 or >0. Numbers and date-times compare by value and come
// before texts; among texts the empty text is least and the rest compare case-blind in
// the locale's order.
int CompareSortKeys(const Variant& a, const Variant& b);

}  // namespace quillmate
