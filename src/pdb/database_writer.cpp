// qmDatabase's writer: settles the records and hands their fields' data to PdbWriter.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "format/field_data.h"
#include "pdb/field_value_data.h"
#include "pdb/qm_database.h"
#include "util/error.h"
#include "util/limits.h"
#include "util/platform/regional.h"

namespace quillmate {

PdbWriterHeader qmDatabase::WriterHeader() const {
  return {name_, Version, Mods, creation_date_, modification_date_, DataType, creator_, NowLocal()};
}

void qmDatabase::SaveDatabase(const std::string& filename, FileWriteStep& write) {
  const Settings& settings = *settings_;
  // Each record is settled in turn: its verdicts are taken first (the test may raise a
  // type mismatch, which then leaves the record whole and ends the settling), the
  // valueless fields go in one pass, and the kept fields' data is made at once, a date the
  // test read from text being used as read. Data that cannot be made ends only the making:
  // every record is still tested and the header checked before that failure is raised.
  PdbWriter writer(WriterHeader(), settings.code_page);
  NearestPaletteColours nearest;
  std::exception_ptr test_failure;
  std::exception_ptr data_failure;
  std::vector<char> drop;
  std::vector<std::optional<DateTime>> text_dates;  // of the kept fields, in order
  for (const qmRecordPtr& record : Records) {
    drop.clear();
    text_dates.clear();
    try {
      for (const qmFieldPtr& field : record->Fields) {
        std::optional<DateTime> text_date;
        const bool keep = pdb::FieldHoldsValue(*field, settings, text_date);
        drop.push_back(!keep);
        if (keep) text_dates.push_back(text_date);
      }
    } catch (...) {
      test_failure = std::current_exception();
      break;
    }
    std::size_t next = 0;
    record->Fields.RemoveWhere([&](const qmField&) { return drop[next++] != 0; });
    if (data_failure) continue;
    try {
      writer.BeginRecord(static_cast<std::size_t>(record->Fields.Count()));
      std::size_t position = 0;
      for (const qmFieldPtr& field : record->Fields) {
        std::vector<std::uint8_t>& out = writer.BeginField(field->Name.View(), field->Code);
        pdb::AppendFieldData(*field, out, settings, nearest, text_dates[position++]);
        field->Size = writer.EndField();
      }
      writer.EndRecord();
    } catch (...) {
      data_failure = std::current_exception();
    }
  }
  if (test_failure) std::rethrow_exception(test_failure);
  writer.CheckHeader();
  if (data_failure) std::rethrow_exception(data_failure);
  // The file is begun only when every field's data is made, so a value that cannot be
  // stored leaves it untouched.
  writer.Save(filename, write);
}

std::vector<std::uint8_t> qmDatabase::SaveDatabaseByteStream() {
  const Settings& settings = *settings_;
  PdbWriter writer(WriterHeader(), settings.code_page);
  NearestPaletteColours nearest;
  if (Records.Count() > kMaxPalmCount) Raise(err::kOverflow);
  writer.CheckHeader();
  for (const qmRecordPtr& record : Records) {
    writer.BeginRecord(static_cast<std::size_t>(record->Fields.Count()));
    for (const qmFieldPtr& field : record->Fields) {
      std::vector<std::uint8_t>& out = writer.BeginField(field->Name.View(), field->Code);
      pdb::AppendFieldData(*field, out, settings, nearest);
      field->Size = writer.EndField();
    }
    writer.EndRecord();
  }
  return writer.Bytes();
}

}  // namespace quillmate
