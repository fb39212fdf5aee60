// Database bytes of any shape must read or raise a numbered error, and the format layer's
// reader, checking first and then handing out record by record as the import does, must
// fail alike or hand out the same records in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_palette.h"
#include "format/field_data.h"
#include "format/pdb_reader.h"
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

  // The import's two passes: every check first, then the records that passed, each field's
  // text straight from its bytes.
  const quillmate::Settings settings;
  const quillmate::CodePage& code_page = settings.code_page;
  int streamed_error = 0;
  std::int32_t handed_out = 0;
  try {
    quillmate::PdbReader reader(bytes, "fuzz.pdb", code_page);
    reader.BeginPass();
    for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) reader.ReadRecord(i);
    if (whole_error != 0 || reader.RecordCount() != whole.Records.Count()) Disagree();
    reader.BeginPass();
    std::string text;
    for (std::int32_t index = 1; index <= reader.RecordCount(); ++index) {
      reader.ReadRecord(index, quillmate::PdbReader::Checks{false, false});
      ++handed_out;
      const auto& expected = *whole.Records.Item(quillmate::Variant(index));
      const auto fields = reader.Fields();
      if (static_cast<std::int32_t>(fields.size()) != expected.Fields.Count()) Disagree();
      auto field = fields.begin();
      for (const auto& want : expected.Fields) {
        const quillmate::FieldView& got = *field++;
        if (*got.name != std::string(want->Name.View()) || got.code != want->Code ||
            got.size != want->Size) {
          Disagree();
        }
        if (got.code == quillmate::kDINK) {
          if (got.size > 0) {
            const quillmate::DecodedBitmap decoded = quillmate::DecodePalmBitmap(got.data);
            if (!want->Value.HoldsPicture() || decoded.depth != want->Depth ||
                decoded.picture->Pixels() != want->Value.ToPicture()->Pixels()) {
              Disagree();
            }
          }
        } else {
          quillmate::pdb::FieldTextInto(got.code, got.data, settings, text);
          if (text != want->TextValue(settings.regional)) Disagree();
        }
      }
    }
  } catch (const quillmate::QmError& error) {
    streamed_error = error.Number();
  }
  if (streamed_error != whole_error) Disagree();
  if (whole_error == 0 && handed_out != whole.Records.Count()) Disagree();
  return 0;
}
