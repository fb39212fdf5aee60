// qmDatabase's reader: fills the object model from the records PdbReader hands out.
#include <optional>
#include <string>

#include "bitmap/palm_bitmap.h"
#include "format/field_data.h"
#include "pdb/qm_database.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {

void qmDatabase::ReadDatabase(const std::string& path) {
  const FileBytes contents = PdbReader::ReadFile(path);
  SavedDate = LastChangeTime(path);
  ReadDatabaseBytes(contents.Bytes(), path);
}

void qmDatabase::TakeHeaderBeforeTheCodes(const PdbHeader& header) {
  name_ = header.name;
  Flags = header.attributes;
  Version = header.version;
  creation_date_ = header.creation_date;
  modification_date_ = header.modification_date;
  Mods = header.modification_number;
}

void qmDatabase::ReadDatabaseBytes(std::span<const std::uint8_t> bytes,
                                   const std::string& display_name) {
  const CodePage& code_page = settings_->code_page;
  std::optional<PdbReader> checked;
  try {
    checked.emplace(bytes, display_name, code_page);
  } catch (const QmError& error) {
    // A refused database still shows the header values read before the refusal.
    if (error.Number() == kReaderEncrypted) {
      TakeHeaderBeforeTheCodes(PdbReader::StoredHeader(bytes, code_page));
    }
    throw;
  }
  PdbReader& reader = *checked;
  const PdbHeader& header = reader.Header();
  TakeHeaderBeforeTheCodes(header);
  DataType = header.type;
  creator_ = header.creator;

  const std::int32_t count = reader.RecordCount();
  reader.BeginPass();
  Records.Reserve(static_cast<std::size_t>(count));
  // Names are checked by adding the fields (the same errors); values by decoding them.
  const PdbReader::Checks layout_only{false, false};
  for (std::int32_t i = 1; i <= count; ++i) {
    reader.ReadRecord(i, layout_only);
    const std::span<const FieldView> fields = reader.Fields();
    auto record = std::make_shared<qmRecord>();
    record->Fields.Reserve(fields.size());
    // The record owns its fields; plain pointers spare a reference count per field.
    std::vector<qmField*> made;
    made.reserve(fields.size());
    // A field that cannot be made or decoded fails the read naming its record and field.
    std::size_t j = 0;
    try {
      for (; j < fields.size(); ++j) {
        const FieldView& view = fields[j];
        made.push_back(record->Fields.AddField(*view.name, view.code, view.size).get());
      }
      for (j = 0; j < fields.size(); ++j) {
        const FieldView& view = fields[j];
        if (view.size == 0) continue;
        // Decoded straight from the file's bytes, which were checked above.
        made[j]->Value = pdb::DecodeFieldValue(view.code, view.data, *settings_, &made[j]->Depth);
      }
    } catch (const UndecodableBitmap&) {
      throw;
    } catch (const QmError& error) {
      reader.FieldFailed(i, static_cast<std::int32_t>(j + 1), error.Number(), error.Description());
    }
    Records.AddRecord(std::move(record));
  }
}

}  // namespace quillmate
