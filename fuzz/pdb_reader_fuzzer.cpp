// Database bytes of any shape must read or raise a numbered error, and reading them one
// record at a time must fail alike or hand out the same records in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "bitmap/palm_palette.h"
#include "pdb/qm_database.h"
#include "util/error.h"

namespace {

// Ends the run so that libFuzzer keeps the input: the two readers disagree.
[[noreturn]] void Disagree() {
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  quillmate::qmDatabase whole;
  int whole_error = 0;
  try {
    whole.ReadDatabaseBytes(bytes, "fuzz.pdb");
  } catch (const quillmate::QmError& error) {
    whole_error = error.Number();
  }

  quillmate::qmDatabase streamed;
  int streamed_error = 0;
  std::int32_t handed_out = 0;
  try {
    streamed.ReadDatabaseBytesRecordByRecord(
        bytes, "fuzz.pdb",
        [&](std::int32_t count) {
          if (whole_error != 0 || count != whole.Records.Count()) Disagree();
        },
        [&](std::int32_t index, const quillmate::qmRecord& record) {
          ++handed_out;
          const auto& expected = *whole.Records.Item(quillmate::Variant(index));
          if (record.Fields.Count() != expected.Fields.Count()) Disagree();
          auto field = record.Fields.begin();
          for (const auto& want : expected.Fields) {
            const auto& got = *field++;
            if (got->Name != want->Name || got->Code != want->Code || got->Size != want->Size ||
                got->TextValue(quillmate::RegionalSettings{}) !=
                    want->TextValue(quillmate::RegionalSettings{}) ||
                got->Value.HoldsPicture() != want->Value.HoldsPicture()) {
              Disagree();
            }
            if (want->Value.HoldsPicture() &&
                (got->Depth != want->Depth ||
                 got->Value.ToPicture()->Pixels() != want->Value.ToPicture()->Pixels())) {
              Disagree();
            }
          }
        });
  } catch (const quillmate::QmError& error) {
    streamed_error = error.Number();
  }
  if (streamed_error != whole_error) Disagree();
  if (whole_error == 0 && handed_out != whole.Records.Count()) Disagree();
  return 0;
}
