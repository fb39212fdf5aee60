#include "app/import_database.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/database_info.h"
#include "app/picture_file_names.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/picture_file.h"
#include "format/data_records.h"
#include "format/field_data.h"
#include "format/field_name_key.h"
#include "format/field_types.h"
#include "format/pdb_reader.h"
#include "format/value_loss.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/limits.h"
#include "util/platform/files.h"

namespace quillmate {

using pdb::FieldTextInto;

namespace {

// A field of the database, as first met in its records.
struct DatabaseField {
  std::string name;
  std::int16_t code = 0;
};

// Takes the columns from the database's fields when the definition has none.
void FillDefinition(qmXDF& xdf, const PdbHeader& header, const std::vector<DatabaseField>& fields) {
  xdf.DatabaseName = header.name;
  xdf.CreatorID = header.creator;
  xdf.DataType = header.type;
  if (fields.size() > static_cast<std::size_t>(kMaxPalmCount)) Raise(err::kOverflow);
  xdf.SetNumFields(static_cast<std::int16_t>(fields.size()));
  int j = 0;
  for (const DatabaseField& field : fields) {
    ++j;
    xdf.SetFieldNames(j, field.name);
    xdf.SetFieldTypes(j, field.code);
  }
  xdf.IsChanged = true;
}

// One column of the data file: the name its picture files take, and the type code of the
// database's field it takes its values from (none when the database lacks it).
struct Column {
  std::string picture_name;
  std::optional<std::int32_t> code;
};

// The picture file of one field: a .bmp, or a .png when PNG pictures were asked for.
std::string PicturePathFor(const std::string& data_filename, const Column& column,
                           int record_number, PictureFormat format) {
  std::string path = PictureFilePath(data_filename, column.picture_name, record_number);
  if (format == PictureFormat::kPng) path.replace(path.size() - 4, 4, ".png");
  return path;
}

// The text of one column of one record, into `text`: empty when the database or the record
// lacks the field; the picture file's path for a picture, the file written on the way
// (empty when the field holds none). `text` is room kept from record to record.
void ValueText(const Column& column, const FieldView* field, const std::string& data_filename,
               int record_number, const ImportOptions& options, const Settings& settings,
               const GeneralDateWriter& dates, FileWriteStep& write, std::string& text) {
  text.clear();
  if (!column.code || field == nullptr) return;
  if (*column.code != kDINK) {
    FieldTextInto(field->code, field->data, settings, dates, text);
    return;
  }
  if (field->code != kDINK || field->size == 0 || field->picture_damaged) return;
  PicturePtr picture;
  try {
    picture = DecodePalmBitmap(field->data).picture;
  } catch (const UndecodableBitmap&) {
    return;  // told by the first pass; the field is left empty
  } catch (const QmError&) {
    // Only a salvaging import gets here: its first pass told the damage, and the field
    // is left empty.
    if (!options.salvage) throw;
    return;
  }
  text = PicturePathFor(data_filename, column, record_number, options.format.pictures);
  if (options.format.pictures == PictureFormat::kPng) {
    SavePngFile(text, *picture, write);
  } else {
    SavePictureFile(text, *picture, write);
  }
}

// Whether `text` holds a backslash and q, n or r (either case), which the classic data file
// would read back as a quotation mark or a line break: the backslash itself is not escaped.
bool HoldsEscapeLookalike(std::string_view text) {
  for (std::size_t i = text.find('\\'); i != std::string_view::npos && i + 1 < text.size();
       i = text.find('\\', i + 1)) {
    const char letter = static_cast<char>(text[i + 1] | 0x20);
    if (letter == 'q' || letter == 'n' || letter == 'r') return true;
  }
  return false;
}

// Raises, for a file that is no database of this product, the cause --info gives instead
// of the reader's "Database encrypted." or its damage.
void RefuseAnotherProducts(std::span<const std::uint8_t> bytes, const std::string& name,
                           const Settings& settings) {
  const DatabaseInfo info = InspectDatabaseBytes(bytes, name, settings);
  if (info.verdict.starts_with("not a database of this product")) {
    Raise(kReaderNotThisProduct, "The file " + name + " is " + info.verdict + ".",
          kReaderErrorSource);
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

ImportOutcome ImportDatabase(const qmXDF& definition, const Settings& settings,
                             const ImportOptions& options, FrontEnd& given_front_end) {
  ImportOutcome outcome;
  NotCarriedList front_end(given_front_end, outcome.not_carried);
  outcome.definition = definition;
  qmXDF& xdf = outcome.definition;
  FileWriteStep& write = options.write != nullptr ? *options.write : SystemFileWrite();
  front_end.Status("Reading Palm Database: " + FileNameOf(xdf.PDBFilename()));
  const CodePage& code_page = settings.code_page;
  const FileBytes contents = PdbReader::ReadFile(xdf.PDBFilename());
  std::optional<PdbReader> opened;
  try {
    opened.emplace(contents.Bytes(), xdf.PDBFilename(), code_page);
  } catch (const QmError&) {
    RefuseAnotherProducts(contents.Bytes(), xdf.PDBFilename(), settings);
    throw;
  }
  PdbReader& reader = *opened;
  const auto tell = [&](const ReadDamage& damage) {
    front_end.Damage(damage);
    outcome.damage.push_back(damage);
  };
  if (options.salvage) reader.SalvageInto(tell);
  // A picture of a kind no picture can be drawn from, and a field of an unknown type, leave
  // their field empty, and the import partial, salvaging or not.
  reader.EmptiedFieldsInto(tell);

  // The first pass checks the whole file (layout, names, dates, picture headers), so a
  // damaged one fails before the data file is begun, and finds the database's fields in
  // the order first met. It decodes nothing but dates and keeps nothing of the records.
  const std::int32_t count = reader.RecordCount();
  std::vector<DatabaseField> fields_met;
  // By key number: the type code first met (a stored code is 16 bits), or kNotMet.
  constexpr std::int32_t kNotMet = std::numeric_limits<std::int32_t>::min();
  std::vector<std::int32_t> code_of_key;
  std::vector<char> kept(static_cast<std::size_t>(count) + 1, 0);
  std::int32_t records_kept = 0;
  try {
    reader.BeginPass();
    for (std::int32_t i = 1; i <= count; ++i) {
      if (!reader.ReadRecord(i)) continue;
      if (reader.MarkedDeleted(i)) {
        outcome.deleted_records.push_back(i);
        front_end.Notice("record " + std::to_string(i) + " is marked deleted; " +
                         (options.skip_deleted ? "left out, as --skip-deleted asks"
                                               : "it is kept (--skip-deleted leaves it out)"));
        if (options.skip_deleted) continue;
      }
      kept[static_cast<std::size_t>(i)] = 1;
      ++records_kept;
      for (const FieldView& field : reader.Fields()) {
        if (field.key == kNoFieldKey) continue;
        if (field.key >= code_of_key.size()) code_of_key.resize(field.key + 1, kNotMet);
        if (code_of_key[field.key] != kNotMet) continue;
        code_of_key[field.key] = field.code;
        fields_met.push_back({*field.name, field.code});
      }
    }
  } catch (const QmError&) {
    RefuseAnotherProducts(contents.Bytes(), xdf.PDBFilename(), settings);
    throw;
  }
  // Salvaging another product's database would keep none of its records.
  if (options.salvage && count > 0 && records_kept == 0 && outcome.deleted_records.empty()) {
    RefuseAnotherProducts(contents.Bytes(), xdf.PDBFilename(), settings);
  }
  // The second pass reads the same records again: what they cost was told above.
  if (options.salvage) reader.SalvageInto([](const ReadDamage&) {});
  reader.EmptiedFieldsInto({});

  outcome.records_in_file = count;
  front_end.Status("Writing data: " + FileNameOf(xdf.DataFilename()));
  if (xdf.NumFields() == 0) FillDefinition(xdf, reader.Header(), fields_met);
  if (count > kMaxPalmCount) Raise(err::kOverflow);
  DataColumns data_columns;
  for (int j = 1; j <= xdf.NumFields(); ++j) data_columns.names.push_back(xdf.FieldNames(j));
  const std::vector<std::string> picture_names = DistinctPictureNames(data_columns.names);
  // Each column takes the field whose name has its key; the columns of each key number.
  std::vector<Column> columns;
  std::vector<std::vector<std::size_t>> columns_of_key(code_of_key.size());
  for (std::size_t c = 0; c < data_columns.names.size(); ++c) {
    Column column{picture_names[c], std::nullopt};
    const std::optional<std::string> key = ColumnFieldKey(data_columns.names[c], settings);
    const std::optional<std::uint32_t> number = key ? reader.KeyNumber(*key) : std::nullopt;
    if (number && *number < code_of_key.size() && code_of_key[*number] != kNotMet) {
      column.code = code_of_key[*number];
      columns_of_key[*number].push_back(c);
    }
    data_columns.codes.push_back(column.code.value_or(xdf.FieldTypes(static_cast<int>(c) + 1)));
    columns.push_back(std::move(column));
  }
  // The data file is streamed to a temporary file, which replaces the old one only when
  // complete; a failure on the way removes it and leaves the old file as it was.
  const std::unique_ptr<DataRecordWriter> writer =
      CreateDataRecordWriter(options.format, xdf.DataFilename(), data_columns, settings, write);

  // The second pass reads the records kept and writes each field's text straight from its
  // bytes. They passed every check above, so their fields are laid out again unchecked,
  // and a picture the pixel budget emptied there stays empty.
  const PdbReader::Checks layout_only{false, false};
  const std::string& data_filename = xdf.DataFilename();
  std::vector<std::string> row(columns.size());
  const bool classic = options.format.format == DataFormat::kClassic;
  std::vector<const FieldView*> field_of_column(columns.size());
  const GeneralDateWriter dates(settings.regional);
  reader.BeginRereading();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (!kept[static_cast<std::size_t>(i)]) continue;
    reader.ReadRecord(i, layout_only);
    // A column takes the first of the record's fields with its key.
    std::fill(field_of_column.begin(), field_of_column.end(), nullptr);
    for (const FieldView& field : reader.Fields()) {
      if (field.key >= columns_of_key.size()) continue;
      for (const std::size_t c : columns_of_key[field.key]) {
        if (field_of_column[c] == nullptr) field_of_column[c] = &field;
      }
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      ValueText(columns[c], field_of_column[c], data_filename, i, options, settings, dates, write,
                row[c]);
      if (classic && data_columns.codes[c] != kDINK && HoldsEscapeLookalike(row[c])) {
        front_end.NotCarried(
            "'" + data_filename + "' line " + std::to_string(outcome.records_written + 1) +
            ", record " + std::to_string(i) + ", field '" + ShownFieldName(data_columns.names[c]) +
            "': value " + pdb::QuotedValue(row[c]) +
            " holds a backslash and q, n or r, which the classic data file reads back as a "
            "quotation mark or a line break; it is written as it stands (--format=csv or "
            "--format=json carries it exactly)");
      }
    }
    writer->Write(row);
    ++outcome.records_written;
    front_end.Progress(i, count);
  }
  writer->Commit();
  front_end.Status("Data File Created: " + FileNameOf(xdf.DataFilename()));
  return outcome;
}

ImportOutcome ImportDatabase(const qmXDF& definition, const Settings& settings,
                             const ImportOptions& options) {
  SilentFrontEnd silent;
  return ImportDatabase(definition, settings, options, silent);
}

}  // namespace quillmate
