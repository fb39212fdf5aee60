// Bytes that read as a database must write (SaveDatabaseByteStream, after dropping the
// fields without a value as SaveDatabase does) and read back to the same header (the name
// cut to the 31 bytes Palm OS keeps), records, fields and values. The writer may refuse only with
// an overflow: a picture whose Palm bitmap would exceed a field's 32767 bytes, or a counter at its
// limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "format/field_data.h"
#include "format/pdb_layout.h"
#include "model/qm_field.h"
#include "pdb/field_value_data.h"
#include "pdb/qm_database.h"
#include "util/error.h"
#include "util/platform/code_page.h"
#include "util/platform/regional.h"

namespace {

using namespace quillmate;

[[noreturn]] void Mismatch(const char* what, std::int32_t record, std::int32_t field) {
  std::fprintf(stderr, "round trip changed %s (record %d, field %d)\n", what, record, field);
  std::abort();
}

bool SamePicture(const Variant& a, const Variant& b) {
  if (a.HoldsPicture() != b.HoldsPicture()) return false;
  if (!a.HoldsPicture()) return true;
  const PicturePtr pa = a.ToPicture();
  const PicturePtr pb = b.ToPicture();
  return pa->Width() == pb->Width() && pa->Height() == pb->Height() && pa->Pixels() == pb->Pixels();
}

// Time is stored as minutes of the day: 24:00 (one whole day) comes back as 00:00.
bool SameValue(const qmField& a, const qmField& b) {
  switch (a.Code) {
    case kDINK:
      // A picture read at another pixel size than 1 or 8 is stored as the writer stores
      // every such depth: at 1 bit per pixel.
      if (a.Depth != 1 && a.Depth != 8 && a.Value.HoldsPicture()) {
        std::vector<std::uint8_t> stored;
        NearestPaletteColours nearest;
        AppendPalmBitmap(stored, *a.Value.ToPicture(), a.Depth, nearest);
        return SamePicture(Variant(DecodePalmBitmap(stored).picture), b.Value);
      }
      return SamePicture(a.Value, b.Value);
    case kTime:
      return a.Value.IsDateValue() && b.Value.IsDateValue() &&
             std::fmod(a.Value.ToDate(RegionalSettings{}), 1.0) ==
                 std::fmod(b.Value.ToDate(RegionalSettings{}), 1.0);
    default:
      return a.Value == b.Value;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qmDatabase first;
  try {
    first.ReadDatabaseBytes(std::span<const std::uint8_t>(data, size), "fuzz.pdb");
  } catch (const QmError&) {
    return 0;
  }
  for (const qmRecordPtr& record : first.Records) {
    record->Fields.RemoveWhere(
        [&first](const qmField& f) { return !pdb::FieldHoldsValue(f, first.DatabaseSettings()); });
  }

  std::vector<std::uint8_t> image;
  try {
    image = first.SaveDatabaseByteStream();
  } catch (const QmError& e) {
    if (e.Number() == err::kOverflow) return 0;
    std::fprintf(stderr, "writer refused a database it read: error %d: %s\n", e.Number(),
                 e.Description().c_str());
    std::abort();
  }

  qmDatabase second;
  try {
    second.ReadDatabaseBytes(image, "written.pdb");
  } catch (const QmError& e) {
    std::fprintf(stderr, "written database does not read: %s\n", e.Description().c_str());
    std::abort();
  }
  // Palm OS keeps 31 bytes of the name and a zero: a 32-byte name read is written cut.
  const CodePage code_page;
  if (second.Name() !=
      code_page.FromAnsi(code_page.ToAnsiFitting(first.Name(), pdb::kNameWidth - 1))) {
    Mismatch("the name", 0, 0);
  }
  if (second.DataType != first.DataType) Mismatch("the type", 0, 0);
  if (second.Creator() != first.Creator()) Mismatch("the creator", 0, 0);
  if (second.Version != first.Version) Mismatch("the version", 0, 0);
  if (second.Records.Count() != first.Records.Count()) Mismatch("the record count", 0, 0);
  for (std::int32_t r = 1; r <= first.Records.Count(); ++r) {
    const qmFields& a = first.Records.Item(r)->Fields;
    const qmFields& b = second.Records.Item(r)->Fields;
    if (a.Count() != b.Count()) Mismatch("the field count", r, 0);
    auto ia = a.begin();
    auto ib = b.begin();
    for (std::int32_t f = 1; ia != a.end(); ++ia, ++ib, ++f) {
      if ((*ia)->Name != (*ib)->Name) Mismatch("a field name", r, f);
      if ((*ia)->Code != (*ib)->Code) Mismatch("a type code", r, f);
      if (!SameValue(**ia, **ib)) Mismatch("a value", r, f);
    }
  }
  return 0;
}
