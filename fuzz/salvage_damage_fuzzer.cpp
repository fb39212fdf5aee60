// Salvaging a valid database damaged at known bytes. The input chooses the records (their
// fields, types and text), then the damage: the header or one record, and up to four of
// its bytes that the layout can show damaged, each flipped by a mask. Whatever salvaging
// keeps is the intact file's record, or named as damaged (unless a size changed: an odd
// size made one larger takes in its padding byte, and two sizes may cancel out, which no
// check of the layout can see); every record whose own bytes were not touched is kept,
// exactly.
// The reports of --info and --check are made too.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/database_info.h"
#include "format/field_types.h"
#include "support/salvage_property.h"

namespace {

using quillmate::testing::LaidField;

std::vector<std::vector<LaidField>> ChosenRecords(FuzzedDataProvider& input) {
  static const char* const kNames[] = {"NAME", "NOTE", "DONE", "BORN", "WAKE", "ICON", "ALRM"};
  std::vector<std::vector<LaidField>> records(input.ConsumeIntegralInRange<std::size_t>(1, 8));
  for (std::vector<LaidField>& record : records) {
    const auto fields = input.ConsumeIntegralInRange<std::size_t>(0, 5);
    for (std::size_t j = 0; j < fields; ++j) {
      // Pictures aside: a changed byte of a picture may decode as well as the right one.
      auto code = input.ConsumeIntegralInRange<std::int16_t>(0, 5);
      if (code == quillmate::kDINK) code = quillmate::kAlarm;
      LaidField field{kNames[j], code, {}};
      if (code == quillmate::kAlphaNumeric) {
        const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 24);
        for (std::size_t c = 0; c < length; ++c) {
          field.data.push_back(input.ConsumeIntegralInRange<std::uint8_t>('a', 'z'));
        }
      } else {
        const std::size_t width = code == quillmate::kBoolean || code == quillmate::kDIcon ? 2 : 4;
        // Dates within the range of dates (the high byte zero).
        field.data.push_back(0);
        for (std::size_t c = 1; c < width; ++c)
          field.data.push_back(input.ConsumeIntegral<std::uint8_t>());
      }
      record.push_back(field);
    }
  }
  return records;
}

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillmate::testing;
  FuzzedDataProvider input(data, size);
  const DatabaseBytes intact = LayOutDatabase(ChosenRecords(input));
  const std::vector<std::size_t> structure = StructuralBytes(intact);
  // The unit damaged: 0 the header, else that record.
  const auto records = static_cast<std::int32_t>(
      quillmate::ReadBigEndianU16(intact, quillmate::pdb::kRecordCountOffset));
  const auto unit = input.ConsumeIntegralInRange<std::int32_t>(0, records);
  std::vector<std::size_t> of_unit;
  for (const std::size_t at : structure) {
    const std::set<std::int32_t> touched = TouchedRecords(intact, {at});
    if ((unit == 0 && touched.empty()) || (touched.size() == 1 && *touched.begin() == unit)) {
      of_unit.push_back(at);
    }
  }
  if (of_unit.empty()) return 0;
  DatabaseBytes damaged = intact;
  std::vector<std::size_t> positions;
  const auto damages = input.ConsumeIntegralInRange<int>(1, 4);
  for (int k = 0; k < damages; ++k) {
    const std::size_t at =
        of_unit[input.ConsumeIntegralInRange<std::size_t>(0, of_unit.size() - 1)];
    damaged[at] ^= input.ConsumeIntegralInRange<std::uint8_t>(1, 255);
    positions.push_back(at);
  }
  const std::string broken = SalvagePropertyBroken(
      intact, damaged, TouchedRecords(intact, positions), SizesTouched(intact, positions) == 0);
  if (!broken.empty()) Broken(broken);

  const quillmate::DatabaseInfo info =
      quillmate::InspectDatabaseBytes(damaged, "damaged.pdb", quillmate::Settings{});
  if (quillmate::InfoText(info).empty() || quillmate::CheckText(info).empty() ||
      quillmate::InfoJson(info).empty()) {
    Broken("a report is empty");
  }
  // A file whose salvage keeps a record changed is not whole, but for a changed size: an
  // odd size made one larger takes in its padding byte, which no reader can tell.
  if (SizesTouched(intact, positions) == 0 && info.convertible && damaged != intact &&
      SalvageRecords(damaged).records != SalvageRecords(intact).records) {
    Broken("--check calls a changed file whole");
  }
  return 0;
}
