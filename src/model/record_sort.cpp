#include "model/record_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "model/qm_records.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

double NumberOf(const Variant& key) {
  if (key.IsPictureValue()) return 0;
  return key.NumberValue();
}

// NaN cannot come from a database, but a caller may store one; it orders below every
// other number so that the order stays total.
int CompareNumbers(double a, double b) {
  const bool a_nan = std::isnan(a);
  const bool b_nan = std::isnan(b);
  if (a_nan || b_nan) return static_cast<int>(b_nan) - static_cast<int>(a_nan);
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareTexts(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return static_cast<int>(!a.empty()) - static_cast<int>(!b.empty());
  const int order = CompareTextNoCase(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// One row of the sort table. The keys are held as their ranks among all keys of their
// column: equal keys share a rank and ranks keep the keys' order, so every comparison the
// sort makes has the outcome it would have on the keys themselves, at the cost of an
// integer comparison. With at most 32767 records every member fits in 16 bits.
struct SortEntry {
  std::int16_t first;
  std::int16_t second;
  std::int16_t position;  // 1-based position before the sort
};

std::vector<std::int16_t> RankKeys(const std::vector<Variant>& keys) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A merge sort stays within bounds even if the text collation were inconsistent.
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
    return CompareSortKeys(keys[a], keys[b]) < 0;
  });
  std::vector<std::int16_t> ranks(keys.size());
  std::int16_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && CompareSortKeys(keys[order[i - 1]], keys[order[i]]) < 0) ++rank;
    ranks[order[i]] = rank;
  }
  return ranks;
}

// Whether the earlier entry `l` and the later entry `r` may stay as they are. Equal keys
// count as out of order in one-key descending order and wherever the second key is
// descending, so those ties are swapped.
template <bool kAZ>
bool OneKeyInOrder(const SortEntry& l, const SortEntry& r) {
  return kAZ ? l.first <= r.first : !(l.first <= r.first);
}

template <bool kAZ, bool kAZ2>
bool TwoKeysInOrder(const SortEntry& l, const SortEntry& r) {
  if (kAZ ? l.first < r.first : l.first > r.first) return true;
  if (l.first != r.first) return false;
  return kAZ2 ? l.second <= r.second : l.second > r.second;
}

// Shell sort with halving gaps. Each pass walks the later entry of every pair back by the
// gap while it is out of order with the entry before it; shifting the others along instead
// of swapping pair by pair gives the same table with fewer writes.
template <bool (*kInOrder)(const SortEntry&, const SortEntry&)>
void ShellSort(std::vector<SortEntry>& table) {
  const std::size_t n = table.size();
  for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
    for (std::size_t i = gap; i < n; ++i) {
      const SortEntry moving = table[i];
      std::size_t j = i;
      while (j >= gap && !kInOrder(table[j - gap], moving)) {
        table[j] = table[j - gap];
        j -= gap;
      }
      table[j] = moving;
    }
  }
}

void SortTable(std::vector<SortEntry>& table, bool two_keys, bool az, bool az2) {
  if (!two_keys) {
    az ? ShellSort<OneKeyInOrder<true>>(table) : ShellSort<OneKeyInOrder<false>>(table);
  } else if (az) {
    az2 ? ShellSort<TwoKeysInOrder<true, true>>(table)
        : ShellSort<TwoKeysInOrder<true, false>>(table);
  } else {
    az2 ? ShellSort<TwoKeysInOrder<false, true>>(table)
        : ShellSort<TwoKeysInOrder<false, false>>(table);
  }
}

}  // namespace

Variant SortKeyValue(const qmRecord& record, const std::string& field_name,
                     const RegionalSettings& regional) {
  const Variant empty_text{std::string()};
  if (field_name.empty()) return empty_text;
  const qmFieldPtr field = record.Fields.TryItem(Variant(field_name));
  if (!field || field->Code == kDINK) return empty_text;
  const Variant& value = field->Value;
  try {
    if (value.IsNumeric(regional)) return Variant(value.ToDouble(regional));
  } catch (const QmError&) {
  }
  if (value.IsText() || value.IsDateValue()) return value;
  // A picture outside a picture field takes no part in ordering either.
  return empty_text;
}

int CompareSortKeys(const Variant& a, const Variant& b) {
  const bool a_text = a.IsText();
  const bool b_text = b.IsText();
  if (a_text && b_text) return CompareTexts(a.TextView(), b.TextView());
  if (a_text != b_text) return a_text ? 1 : -1;
  return CompareNumbers(NumberOf(a), NumberOf(b));
}

void qmRecords::SortRecords(const std::string& Key, bool AZ, const std::string& Key2, bool AZ2) {
  const std::size_t n = records_.size();
  if (n > static_cast<std::size_t>(kMaxPalmCount)) {
    Raise(err::kOverflow);
  }
  if (n == 0) return;

  // Each record's keys are computed once, before any comparison, by the settings the
  // database's lists were made with.
  const RegionalSettings& regional = Structure.ListSettings().regional;
  std::vector<Variant> first_keys;
  std::vector<Variant> second_keys;
  first_keys.reserve(n);
  second_keys.reserve(n);
  for (const qmRecordPtr& record : records_) {
    first_keys.push_back(SortKeyValue(*record, Key, regional));
    second_keys.push_back(SortKeyValue(*record, Key2, regional));
  }
  const std::vector<std::int16_t> first_ranks = RankKeys(first_keys);
  const std::vector<std::int16_t> second_ranks = RankKeys(second_keys);
  std::vector<SortEntry> table(n);
  for (std::size_t i = 0; i < n; ++i) {
    table[i] = {first_ranks[i], second_ranks[i], static_cast<std::int16_t>(i + 1)};
  }
  SortTable(table, !Key2.empty(), AZ, AZ2);

  std::vector<qmRecordPtr> sorted;
  sorted.reserve(n);
  for (const SortEntry& entry : table) sorted.push_back(records_[entry.position - 1]);
  records_ = std::move(sorted);
}

}  // namespace quillmate
