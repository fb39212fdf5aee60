// Palm database -> text data file, one bitmap file per picture.
#include <memory>
#include <string>

#include "app/conversion_runs.h"
#include "app/picture_file_names.h"
#include "app/run_messages.h"
#include "app/text_data_file.h"
#include "bitmap/picture_file.h"
#include "model/qm_field.h"
#include "pdb/qlmt.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/user_interface.h"

namespace quillmate {

namespace {

constexpr std::int32_t kMaxCount16 = 32767;

// Takes the columns from the database when the definition has none.
void FillDefinition(qmXDF& xdf, qmDatabase& db) {
  xdf.DatabaseName = db.Name();
  xdf.CreatorID = db.Creator();
  xdf.DataType = db.DataType;
  qmFields& structure = db.Structure();
  if (structure.Count() > kMaxCount16) Raise(err::kOverflow);
  xdf.SetNumFields(static_cast<std::int16_t>(structure.Count()));
  int j = 0;
  for (const qmFieldPtr& field : structure) {
    ++j;
    xdf.SetFieldNames(j, field->Name);
    xdf.SetFieldTypes(j, static_cast<std::int16_t>(field->Code));
  }
  xdf.IsChanged = true;
}

// The text of one field of one record: empty when the database or the record lacks the
// field; the picture file's path for a picture (empty when the field holds none).
std::string ValueOf(qmDatabase& db, const qmRecord& record, const std::string& name,
                    const std::string& data_filename, int record_number) {
  qmFields& structure = db.Structure();
  if (!structure.Exists(name) || !record.Fields.Exists(name)) return "";
  const qmFieldPtr field = record.Fields.Item(name);
  if (structure.Item(name)->Code == kDINK) {
    if (!field->Value.HoldsPicture()) return "";
    const std::string path = PictureFilePath(data_filename, name, record_number);
    SavePictureFile(path, *field->Value.ToPicture());
    return path;
  }
  return EscapeValue(field->TextValue());
}

}  // namespace

bool ConvertPdbToText(qmXDF& xdf, bool ShowProgress, StatusSink* status) {
  Ui().SetWaitCursor(true);
  Ui().ProcessPendingEvents();
  try {
    AddStatus(ShowProgress, status, "Reading Palm Database: " + FileNameOf(xdf.PDBFilename()));
    QLMT qlmt;
    std::unique_ptr<qmDatabase> db = qlmt.OpenDatabase(xdf.PDBFilename());

    // The data file is built in memory and replaces the old one only when complete.
    TextDataWriter writer;
    const std::int32_t record_count = db->Records.Count();
    AddStatus(ShowProgress, status, "Writing data: " + FileNameOf(xdf.DataFilename()));
    if (xdf.NumFields() == 0) FillDefinition(xdf, *db);

    if (record_count > kMaxCount16) Raise(err::kOverflow);
    int i = 0;
    for (const qmRecordPtr& record : db->Records) {
      ++i;
      for (int j = 1; j <= xdf.NumFields(); ++j) {
        writer.WriteText(ValueOf(*db, *record, xdf.FieldNames(j), xdf.DataFilename(), i));
        if (j == xdf.NumFields()) writer.EndLine();
      }
    }
    writer.Save(xdf.DataFilename());

    AddStatus(ShowProgress, status, "Data File Created: " + FileNameOf(xdf.DataFilename()));
    if (ShowProgress) {
      Ui().MessageBox("Palm Database '" + xdf.PDBFilename() + "' sucessfully converted.\r" +
                          std::to_string(record_count) + " records imported into '" +
                          xdf.DataFilename() + "'.",
                      MsgIcon::kInformation, MsgButtons::kOk, "");
    }
    db.reset();
    EndWaiting();
    return true;
  } catch (...) {
    const CaughtError error = DescribeCurrentException();
    EndWaiting();
    ShowRunError("Error: " + error.description + " (" + std::to_string(error.number) + ")");
    return false;
  }
}

}  // namespace quillmate
