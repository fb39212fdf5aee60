// Palm database -> text data file, one bitmap file per picture.
#include <memory>
#include <string>
#include <vector>

#include "app/conversion_runs.h"
#include "app/import_database.h"
#include "app/picture_file_names.h"
#include "app/run_messages.h"
#include "bitmap/picture_file.h"
#include "format/formatted_data_writer.h"
#include "format/text_data_file.h"
#include "model/qm_field.h"
#include "pdb/qm_database.h"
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

// One column of the data file: its name's lookup, the name its picture files take, and the
// structure's field of that name (null when the database lacks it), found once for all
// records.
struct Column {
  qmFields::Lookup lookup;
  std::string picture_name;
  qmFieldPtr in_structure;
};

std::vector<Column> ColumnsOf(const std::vector<std::string>& names,
                              const std::vector<std::string>& picture_names, const qmDatabase& db) {
  std::vector<Column> columns;
  for (std::size_t j = 0; j < names.size(); ++j) {
    Column column{qmFields::Lookup(Variant(names[j]), db.DatabaseSettings()), picture_names[j],
                  nullptr};
    column.in_structure = db.Structure().TryItem(column.lookup);
    columns.push_back(std::move(column));
  }
  return columns;
}

// The picture file of one field: a .bmp, or a .png when PNG pictures were asked for.
std::string PicturePathFor(const std::string& data_filename, const Column& column,
                           int record_number, PictureFormat format) {
  std::string path = PictureFilePath(data_filename, column.picture_name, record_number);
  if (format == PictureFormat::kPng) path.replace(path.size() - 4, 4, ".png");
  return path;
}

// The text of one field of one record, into `text`: empty when the database or the record
// lacks the field; the picture file's path for a picture, the file written on the way
// (empty when the field holds none). Returns whether the field is a picture. `text` is room
// kept from value to value.
bool ValueText(const Column& column, const qmRecord& record, const std::string& data_filename,
               int record_number, PictureFormat pictures, std::string& text,
               const RegionalSettings& regional) {
  text.clear();
  const qmField* field = column.in_structure ? record.Fields.Find(column.lookup) : nullptr;
  if (!field) return false;
  if (column.in_structure->Code == kDINK) {
    if (!field->Value.HoldsPicture()) return true;
    text = PicturePathFor(data_filename, column, record_number, pictures);
    if (pictures == PictureFormat::kPng) {
      SavePngFile(text, *field->Value.ToPicture());
    } else {
      SavePictureFile(text, *field->Value.ToPicture());
    }
    return true;
  }
  field->TextValueInto(text, regional);
  return false;
}

// Writes one field of one record in the classic form: a picture's path as it is, any other
// text escaped.
void WriteValue(TextDataWriter& writer, const Column& column, const qmRecord& record,
                const std::string& data_filename, int record_number, PictureFormat pictures,
                std::string& text, const RegionalSettings& regional) {
  if (ValueText(column, record, data_filename, record_number, pictures, text, regional)) {
    writer.WriteText(text);
  } else {
    writer.WriteEscapedText(text);
  }
}

}  // namespace

std::vector<std::int32_t> ImportOutcome::SkippedRecords() const {
  std::vector<std::int32_t> records;
  for (const ReadDamage& d : damage) {
    if (d.record_skipped && (records.empty() || records.back() != d.record)) {
      records.push_back(d.record);
    }
  }
  return records;
}

ImportOutcome ImportDatabase(qmXDF& xdf, const ImportOptions& options) {
  const auto status = [&options](const std::string& line) {
    if (options.status) options.status(line);
  };
  status("Reading Palm Database: " + FileNameOf(xdf.PDBFilename()));
  // Records are read and written one at a time, so even the largest database is never
  // held whole; the file is checked whole before the data file is begun.
  ImportOutcome outcome;
  const Settings& settings = xdf.XdfSettings();
  auto db = std::make_unique<qmDatabase>(std::make_shared<const Settings>(settings));
  std::unique_ptr<TextDataWriter> writer;
  std::unique_ptr<FormattedDataWriter> formatted;  // instead of `writer` for CSV and JSON
  const bool classic = options.format.format == DataFormat::kClassic;
  std::vector<Column> columns;
  const auto begin_data_file = [&](std::int32_t count) {
    outcome.records_in_file = count;
    status("Writing data: " + FileNameOf(xdf.DataFilename()));
    // The data file is streamed to a temporary file, which replaces the old one only when
    // complete; a failure on the way removes it and leaves the old file as it was.
    if (classic) writer = std::make_unique<TextDataWriter>(xdf.DataFilename(), settings.code_page);
    if (xdf.NumFields() == 0) FillDefinition(xdf, *db);
    if (count > kMaxCount16) Raise(err::kOverflow);
    std::vector<std::string> names;
    for (int j = 1; j <= xdf.NumFields(); ++j) names.push_back(xdf.FieldNames(j));
    columns = ColumnsOf(names, DistinctPictureNames(names), *db);
    if (!classic) {
      std::vector<std::int32_t> codes;
      for (int j = 1; j <= xdf.NumFields(); ++j) {
        const qmFieldPtr& in_structure = columns[static_cast<std::size_t>(j - 1)].in_structure;
        codes.push_back(in_structure ? in_structure->Code : xdf.FieldTypes(j));
      }
      formatted = std::make_unique<FormattedDataWriter>(xdf.DataFilename(), options.format, names,
                                                        std::move(codes), settings.regional);
    }
  };
  const PictureFormat pictures = options.format.pictures;
  std::string text;
  std::vector<std::string> row;
  const auto write_record = [&](std::int32_t i, const qmRecord& record) {
    if (classic) {
      for (const Column& column : columns) {
        WriteValue(*writer, column, record, xdf.DataFilename(), i, pictures, text,
                   settings.regional);
      }
      if (!columns.empty()) writer->EndLine();
    } else if (!columns.empty()) {
      row.resize(columns.size());
      for (std::size_t j = 0; j < columns.size(); ++j) {
        ValueText(columns[j], record, xdf.DataFilename(), i, pictures, row[j], settings.regional);
      }
      formatted->WriteRecord(row);
    }
    ++outcome.records_written;
  };
  if (options.salvage) {
    const auto damaged = [&](const ReadDamage& damage) {
      if (options.damaged) options.damaged(damage);
      outcome.damage.push_back(damage);
    };
    db->SalvageDatabase(xdf.PDBFilename(), begin_data_file, write_record, damaged);
  } else {
    db->ReadDatabaseRecordByRecord(xdf.PDBFilename(), begin_data_file, write_record);
  }
  if (classic) {
    writer->Commit();
  } else {
    formatted->Commit();
  }
  status("Data File Created: " + FileNameOf(xdf.DataFilename()));
  return outcome;
}

bool ConvertPdbToText(qmXDF& xdf, bool ShowProgress, StatusSink* status,
                      const FormatOptions& format) {
  Ui().SetWaitCursor(true);
  Ui().ProcessPendingEvents();
  try {
    ImportOptions options;
    options.format = format;
    options.status = [ShowProgress, status](const std::string& line) {
      AddStatus(ShowProgress, status, line);
    };
    const ImportOutcome outcome = ImportDatabase(xdf, options);
    if (ShowProgress) {
      Ui().MessageBox("Palm Database '" + xdf.PDBFilename() + "' sucessfully converted.\r" +
                          std::to_string(outcome.records_in_file) + " records imported into '" +
                          xdf.DataFilename() + "'.",
                      MsgIcon::kInformation, MsgButtons::kOk, "");
    }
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
