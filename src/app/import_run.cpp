// Palm database -> text data file, one bitmap file per picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/conversion_runs.h"
#include "app/import_database.h"
#include "app/picture_file_names.h"
#include "app/run_messages.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/picture_file.h"
#include "format/field_data.h"
#include "format/formatted_data_writer.h"
#include "format/pdb_layout.h"
#include "format/pdb_reader.h"
#include "format/pdb_text.h"
#include "format/text_data_file.h"
#include "model/qm_field.h"
#include "model/qm_records.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/limits.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/platform/user_interface.h"

namespace quillmate {

using pdb::FieldTextInto;

namespace {

// Takes the columns from the database's fields when the definition has none.
void FillDefinition(qmXDF& xdf, const PdbHeader& header, const qmFields& structure) {
  xdf.DatabaseName = header.name;
  xdf.CreatorID = header.creator;
  xdf.DataType = header.type;
  if (structure.Count() > kMaxPalmCount) Raise(err::kOverflow);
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
// type code of the database's field of that name (none when the database lacks it), found
// once for all records.
struct Column {
  qmFields::Lookup lookup;
  std::string picture_name;
  std::optional<std::int32_t> code;
};

// Which columns a stored field name fills, worked out once per name with the object
// model's own lookup rule, and the column each field of a record fills.
class ColumnMatcher {
 public:
  // `settings`: the code page the fields' keys are made in, as the columns' were.
  ColumnMatcher(const std::vector<Column>& columns, SettingsPtr settings)
      : columns_(columns), settings_(std::move(settings)) {}

  // For each column, the index of the record's field it takes (-1: none).
  const std::vector<int>& Match(std::span<const FieldView> fields) {
    field_of_column_.assign(columns_.size(), -1);
    for (std::size_t j = 0; j < fields.size(); ++j) {
      for (const int c : ColumnsOf(fields[j], j)) {
        int& taken = field_of_column_[static_cast<std::size_t>(c)];
        if (taken < 0) taken = static_cast<int>(j);
      }
    }
    return field_of_column_;
  }

 private:
  // The columns the field at `position` (0-based) of a record fills.
  const std::vector<int>& ColumnsOf(const FieldView& field, std::size_t position) {
    std::uint32_t stored = 0;
    for (const std::uint8_t b : field.name_bytes) stored = stored << 8 | b;
    // Records mostly repeat the names in the same order: the last name at this position
    // is tried first.
    if (position < last_.size() && last_[position].columns != nullptr &&
        last_[position].stored == stored) {
      return *last_[position].columns;
    }
    if (position >= last_.size()) last_.resize(position + 1);
    auto found = by_name_.find(stored);
    if (found == by_name_.end()) {
      std::vector<int> matched;
      qmFields one(settings_);
      try {
        one.AddField(*field.name, field.code, field.size);
      } catch (const QmError&) {
        // A name no field can take fills no column.
      }
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (one.Find(columns_[c].lookup) != nullptr) matched.push_back(static_cast<int>(c));
      }
      found = by_name_.emplace(stored, std::move(matched)).first;
    }
    last_[position] = {stored, &found->second};
    return found->second;
  }

  const std::vector<Column>& columns_;
  SettingsPtr settings_;
  // Nodes of an unordered_map stay where they are, so the pointers below stay good.
  std::unordered_map<std::uint32_t, std::vector<int>> by_name_;
  struct Last {
    std::uint32_t stored = 0;
    const std::vector<int>* columns = nullptr;
  };
  std::vector<Last> last_;  // by field position
  std::vector<int> field_of_column_;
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
// (empty when the field holds none). Returns whether the column holds pictures. `text` is
// room kept from value to value.
bool ValueText(const Column& column, const FieldView* field, const std::string& data_filename,
               int record_number, const ImportOptions& options, const Settings& settings,
               FileWriteStep& write, std::string& text) {
  text.clear();
  if (!column.code || field == nullptr) return false;
  if (*column.code != kDINK) {
    FieldTextInto(field->code, field->data, settings, text);
    return false;
  }
  if (field->code != kDINK || field->size == 0) return true;
  PicturePtr picture;
  try {
    picture = DecodePalmBitmap(field->data).picture;
  } catch (const UndecodableBitmap&) {
    return true;  // told by the first pass; the field is left empty
  } catch (const QmError&) {
    // Only a salvaging import gets here: its first pass told the damage, and the field
    // is left empty.
    if (!options.salvage) throw;
    return true;
  }
  text = PicturePathFor(data_filename, column, record_number, options.format.pictures);
  if (options.format.pictures == PictureFormat::kPng) {
    SavePngFile(text, *picture, write);
  } else {
    SavePictureFile(text, *picture, write);
  }
  return true;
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
  const Settings& settings = xdf.XdfSettings();
  FileWriteStep& write = options.write != nullptr ? *options.write : SystemFileWrite();
  const auto status = [&options](const std::string& line) {
    if (options.status) options.status(line);
  };
  status("Reading Palm Database: " + FileNameOf(xdf.PDBFilename()));
  ImportOutcome outcome;
  const CodePage& code_page = settings.code_page;
  const FileBytes contents = PdbReader::ReadFile(xdf.PDBFilename());
  PdbReader reader(contents.Bytes(), xdf.PDBFilename(), code_page);
  const auto tell = [&](const ReadDamage& damage) {
    if (options.damaged) options.damaged(damage);
    outcome.damage.push_back(damage);
  };
  if (options.salvage) reader.SalvageInto(tell);
  // A picture of a kind no picture can be drawn from leaves its field empty, and the
  // import partial, salvaging or not.
  reader.UndecodablePicturesInto(tell);

  // The first pass checks the whole file (layout, names, dates, picture headers), so a
  // damaged one fails before the data file is begun, and finds the database's fields in
  // the order first met. It decodes nothing but dates and keeps nothing of the records.
  const std::int32_t count = reader.RecordCount();
  const SettingsPtr shared_settings = std::make_shared<const Settings>(settings);
  qmRecords fields_met(shared_settings);  // only its Structure is used
  std::vector<char> kept(static_cast<std::size_t>(count) + 1, 0);
  reader.BeginPass();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (!reader.ReadRecord(i)) continue;
    kept[static_cast<std::size_t>(i)] = 1;
    std::size_t position = 0;
    for (const FieldView& field : reader.Fields()) {
      fields_met.AddToStructure(position++, *field.name, field.code, field.size);
    }
  }
  const qmFields& structure = fields_met.Structure;

  outcome.records_in_file = count;
  status("Writing data: " + FileNameOf(xdf.DataFilename()));
  // The data file is streamed to a temporary file, which replaces the old one only when
  // complete; a failure on the way removes it and leaves the old file as it was.
  const bool classic = options.format.format == DataFormat::kClassic;
  std::unique_ptr<TextDataWriter> writer;
  std::unique_ptr<FormattedDataWriter> formatted;  // instead of `writer` for CSV and JSON
  if (classic) writer = std::make_unique<TextDataWriter>(xdf.DataFilename(), code_page, write);
  if (xdf.NumFields() == 0) FillDefinition(xdf, reader.Header(), structure);
  if (count > kMaxPalmCount) Raise(err::kOverflow);
  std::vector<std::string> names;
  for (int j = 1; j <= xdf.NumFields(); ++j) names.push_back(xdf.FieldNames(j));
  const std::vector<std::string> picture_names = DistinctPictureNames(names);
  std::vector<Column> columns;
  for (std::size_t j = 0; j < names.size(); ++j) {
    Column column{qmFields::Lookup(Variant(names[j]), settings), picture_names[j], std::nullopt};
    if (const qmField* in_structure = structure.Find(column.lookup)) {
      column.code = in_structure->Code;
    }
    columns.push_back(std::move(column));
  }
  if (!classic) {
    std::vector<std::int32_t> codes;
    for (int j = 1; j <= xdf.NumFields(); ++j) {
      codes.push_back(columns[static_cast<std::size_t>(j - 1)].code.value_or(xdf.FieldTypes(j)));
    }
    formatted = std::make_unique<FormattedDataWriter>(xdf.DataFilename(), options.format, names,
                                                      std::move(codes), settings.regional, write);
  }

  // The second pass reads the records that passed and writes each field's text straight
  // from its bytes. The records kept passed every check above with more of the budgets
  // left, so they pass again here.
  const PdbReader::Checks layout_only{false, false};
  ColumnMatcher matcher(columns, shared_settings);
  const std::string& data_filename = xdf.DataFilename();
  std::string text;
  std::vector<std::string> row(columns.size());
  reader.BeginPass();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (!kept[static_cast<std::size_t>(i)]) continue;
    reader.ReadRecord(i, layout_only);
    const std::span<const FieldView> fields = reader.Fields();
    const std::vector<int>& field_of_column = matcher.Match(fields);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const int f = field_of_column[c];
      const FieldView* field = f < 0 ? nullptr : &fields[static_cast<std::size_t>(f)];
      if (classic) {
        if (ValueText(columns[c], field, data_filename, i, options, settings, write, text)) {
          writer->WriteText(text);
        } else {
          writer->WriteEscapedText(text);
        }
      } else {
        ValueText(columns[c], field, data_filename, i, options, settings, write, row[c]);
      }
    }
    if (!columns.empty()) {
      if (classic) {
        writer->EndLine();
      } else {
        formatted->WriteRecord(row);
      }
    }
    ++outcome.records_written;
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
    options.damaged = [ShowProgress, status](const ReadDamage& damage) {
      AddStatus(ShowProgress, status, damage.description);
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
