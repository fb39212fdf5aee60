#include "app/export_database.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bitmap/bitmap_encode.h"
#include "bitmap/palm_bitmap.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/picture_file.h"
#include "format/data_records.h"
#include "format/field_data.h"
#include "format/field_name_key.h"
#include "format/field_types.h"
#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "format/pdb_writer.h"
#include "format/value_loss.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/limits.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"

namespace quillmate {

namespace {

// Pictures loaded lately, by path: a data file that names one picture on many lines loads
// it once. Each record's pictures are encoded as soon as it is read, so only the last few
// are kept.
using LoadedPictures = std::unordered_map<std::string, PicturePtr>;
constexpr std::size_t kPicturesKept = 16;
// A data file larger than this is refused before it is read.
constexpr std::uint64_t kMostDataFileBytes = 1ull << 30;

// The picture at `path`, refused as soon as it is loaded when its Palm bitmap could not be
// stored in the field anyway. Pictures are stored at 8 bits; a black-and-white picture too
// large for that is stored at 1 bit, as a 1-bit picture the program imported was.
PicturePtr PictureFor(std::int16_t& depth, const std::string& path, LoadedPictures& loaded) {
  // One picture makes room for the next: its memory serves the next of the same size.
  if (loaded.size() >= kPicturesKept && !loaded.contains(path)) loaded.erase(loaded.begin());
  PicturePtr& picture = loaded[path];
  if (!picture) picture = LoadPictureFile(path);
  std::int64_t bitmap_bytes = PalmBitmapLength(*picture, depth);
  if (bitmap_bytes > kMaxPalmCount && depth != 1 && HoldsOnlyBlackAndWhite(*picture)) {
    depth = 1;
    bitmap_bytes = PalmBitmapLength(*picture, depth);
  }
  if (bitmap_bytes > kMaxPalmCount) {
    Raise(err::kOverflow,
          "Overflow: the picture '" + path + "' of " + std::to_string(picture->Width()) + " x " +
              std::to_string(picture->Height()) + " pixels makes a Palm bitmap of " +
              std::to_string(bitmap_bytes) + " bytes, more than the 32767 a field can hold");
  }
  return picture;
}

// One field of a record being read: its text or its picture, and whether it is stored. The
// text is the data file's own while the record is read; a text that is changed, and a
// picture's path, are kept in room reused from record to record.
struct PendingField {
  std::string_view text;
  std::string room;
  PicturePtr picture;
  std::int16_t depth = 8;
  std::optional<DateTime> text_date;
  bool keep = false;
};

// Where a value of the data file stands, for messages: the file, the line its record
// begins on, the record and the field.
struct ValuePlace {
  const std::string& data_file;
  std::size_t line = 0;
  std::int32_t record = 0;
  const std::string* field = nullptr;

  // A JSON document's records have no line of their own (line 0): the record alone.
  std::string Text() const {
    return "'" + data_file + "'" + (line != 0 ? " line " + std::to_string(line) : "") +
           ", record " + std::to_string(record) + ", field '" + *field + "'";
  }
};

// Takes one field of a new record from its value in the data file. A picture that is not
// there leaves the field empty, said with its place.
void TakeValue(PendingField& field, std::int32_t code, std::string_view value,
               const ValuePlace& place, FrontEnd& front_end, LoadedPictures& loaded) {
  field.picture = nullptr;
  field.depth = 8;
  field.text = value;
  if (code != kDINK || value.empty()) return;
  const std::string& path = field.room.assign(value);
  field.text = path;
  if (OrdinaryFileExists(path)) {
    field.picture = PictureFor(field.depth, path, loaded);
  } else {
    front_end.Status("Graphic not found: " + FileNameOf(path));
    front_end.NotCarried(place.Text() + ": value " + pdb::QuotedValue(path) +
                         ": Graphic not found: " + FileNameOf(path) +
                         "; the field is left without a picture");
  }
}

// What limit a value of type `code` passed, for an error that names it.
std::string LimitOf(std::int32_t code, int number) {
  switch (code) {
    case kAlphaNumeric:
      return "a text field holds at most 32767 bytes in the code page";
    case kDIcon:
      return number == err::kTypeMismatch
                 ? "an icon number is a whole number from -32768 to 32767, not text"
                 : "an icon number is a whole number from -32768 to 32767";
    case kDate:
    case kTime:
      return "a date is stored as a day number of 32 bits from 1904-01-01";
    case kAlarm:
      return "an alarm lies from 1904-01-01 to 2040-02-06 06:28:15";
    default:
      return {};
  }
}

// Where a failure stood, for the run's message: the value's place, the value, and the
// limit it passed.
std::string FailurePlace(const ValuePlace& place, std::int32_t code, std::string_view value,
                         const std::exception_ptr& failure) {
  std::string text = "at " + place.Text() + ", value " + pdb::QuotedValue(value);
  int number = 0;
  try {
    std::rethrow_exception(failure);
  } catch (const QmError& error) {
    number = error.Number();
  } catch (...) {
  }
  if (code != kDINK) {
    const std::string limit = LimitOf(code, number);
    if (!limit.empty()) text += ": " + limit;
  }
  return text;
}

// A database keeps at most 31 bytes of its name; a longer name is cut, and said so, since
// the device shows the name the user chose.
void ReportShortenedName(const std::string& name, const CodePage& code_page, FrontEnd& front_end) {
  if (pdb::NameFitsHeader(name, code_page)) return;
  const std::string kept = code_page.FromAnsi(code_page.ToAnsiFitting(name, pdb::kNameWidth - 1));
  front_end.NotCarried("Database name shortened to 31 bytes: '" + kept + "'");
}

}  // namespace

void ExportDatabase(const qmXDF& xdf, const Settings& settings, const ExportOptions& options,
                    ExportOutcome& outcome, FrontEnd& given_front_end) {
  NotCarriedList front_end(given_front_end, outcome.not_carried);
  const FormatOptions& format = options.format;
  std::int32_t& record_counter = outcome.records_read;
  record_counter = 0;
  const CodePage& code_page = settings.code_page;
  PdbWriterHeader header;
  header.name = pdb::FirstCharacters(xdf.DatabaseName, pdb::kNameWidth);
  ReportShortenedName(xdf.DatabaseName, code_page, front_end);
  header.creator = pdb::FirstCharacters(xdf.CreatorID, pdb::kCodeWidth);
  header.type = xdf.DataType;
  header.modification_number = 1;
  header.version = 1;
  header.written_at = NowLocal();
  PdbWriter writer(std::move(header), code_page);
  // Matches picture colours to the palette; it learns the colours of one picture for the next.
  NearestPaletteColours nearest;

  const FileBytes bytes = ReadFileBytes(xdf.DataFilename(), kMostDataFileBytes);
  if (xdf.NumFields() < 1) {
    // Without columns no value would ever be read: only a data file that holds none makes
    // a database, an empty one (as the import of an empty database writes it).
    if (bytes.Text().find_first_not_of(" \t\r\n") != std::string_view::npos) {
      Raise(err::kInvalidCall, "The definition lists no fields, so the data file '" +
                                   xdf.DataFilename() + "' cannot be read");
    }
  }

  front_end.Status("Reading data file: " + FileNameOf(xdf.DataFilename()));
  const auto field_count = static_cast<std::size_t>(std::max<int>(xdf.NumFields(), 0));
  std::vector<std::string> names;
  std::vector<std::string> shown_names;
  std::vector<std::string> spellings;
  std::vector<std::int32_t> codes;
  for (int i = 1; i <= xdf.NumFields(); ++i) {
    names.push_back(xdf.FieldNames(i));
    shown_names.push_back(ShownFieldName(xdf.FieldNames(i)));
    spellings.push_back(ShownFieldName(xdf.FieldSpelling(i)));
    codes.push_back(xdf.FieldTypes(i));
    if (spellings.back() != shown_names.back() && !shown_names.back().empty()) {
      front_end.NotCarried("Field name '" + spellings.back() + "' of the definition '" +
                           xdf.Filename + "' is cut to '" + shown_names.back() +
                           "': a database keeps four bytes of a field name");
    }
  }
  // A name no field can take, or one whose key an earlier column has, fails the first
  // record at that column, as adding the field to it would.
  std::size_t bad_name = field_count;
  int name_error = 0;
  {
    std::vector<std::string> keys;
    std::string key;
    for (std::size_t j = 0; j < field_count && bad_name == field_count; ++j) {
      if (!TryFieldKey(names[j], key, code_page)) {
        name_error = err::kInvalidCall;
      } else if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        name_error = err::kKeyExists;
      } else {
        keys.push_back(key);
        continue;
      }
      bad_name = j;
    }
  }
  LoadedPictures loaded;
  std::vector<PendingField> fields(field_count);
  // A value whose keep test fails (a type mismatch) ends the settling: later records are
  // not touched. Data that cannot be made ends only the making: every record is still
  // tested before that failure is raised. Each failure names its place as it is caught,
  // and the line it stood on is kept for the run's message.
  std::exception_ptr test_failure;
  std::exception_ptr data_failure;
  std::size_t test_failure_line = 0;
  std::size_t data_failure_line = 0;
  std::string test_failure_place;
  std::string data_failure_place;
  const std::string& data_file = xdf.DataFilename();
  ValuePlace place{data_file};
  // Each record goes to the writer as bytes as soon as it is read: the largest database
  // is never held as records.
  const auto add_record = [&](const std::vector<std::string_view>& values, std::size_t line) {
    if (record_counter == kMaxPalmCount) Raise(err::kOverflow);
    ++record_counter;
    place.line = line;
    place.record = record_counter;
    for (std::size_t j = 0; j < field_count; ++j) {
      if (j == bad_name) Raise(name_error);
      place.field = &spellings[j];
      try {
        TakeValue(fields[j], codes[j], values[j], place, front_end, loaded);
      } catch (const QmError&) {
        outcome.failed_line = line;
        outcome.failed_place = FailurePlace(place, codes[j], values[j], std::current_exception());
        throw;
      }
    }
    if (test_failure) return;
    std::size_t kept = 0;
    for (std::size_t j = 0; j < field_count; ++j) {
      PendingField& field = fields[j];
      place.field = &spellings[j];
      field.text_date.reset();
      try {
        field.keep = codes[j] == kDINK ? field.picture != nullptr
                                       : pdb::TextHoldsValue(codes[j], field.text,
                                                             settings.regional, field.text_date);
      } catch (...) {
        test_failure = std::current_exception();
        test_failure_line = line;
        test_failure_place = FailurePlace(place, codes[j], field.text, test_failure);
        return;
      }
      if (codes[j] != kDINK) {
        if (const std::optional<std::string> loss =
                pdb::ValueLoss(codes[j], field.text, field.text_date, settings)) {
          front_end.NotCarried(place.Text() + ": value " + pdb::QuotedValue(field.text) + " " +
                               *loss);
          if (codes[j] == kAlphaNumeric) {
            field.room.assign(field.text);
            std::erase(field.room, '\0');
            field.text = field.room;
          }
          field.keep = field.keep && !(codes[j] == kAlphaNumeric && field.text.empty());
        }
      }
      if (field.keep) ++kept;
    }
    if (data_failure) return;
    std::size_t j = 0;
    try {
      front_end.Progress(record_counter, 0);
      writer.BeginRecord(kept);
      for (j = 0; j < field_count; ++j) {
        const PendingField& field = fields[j];
        if (!field.keep) continue;
        place.field = &spellings[j];
        std::vector<std::uint8_t>& out = writer.BeginField(names[j], codes[j]);
        if (codes[j] == kDINK) {
          AppendPalmBitmap(out, *field.picture, field.depth, nearest);
        } else {
          pdb::AppendTextFieldData(codes[j], field.text, field.text_date, settings, out);
        }
        writer.EndField();
      }
      const std::size_t record_bytes = writer.EndRecord();
      if (record_bytes > pdb::kMostRecordBytes) {
        Raise(err::kOverflow, "Overflow: record " + std::to_string(record_counter) + " at '" +
                                  data_file + "' line " + std::to_string(line) + " makes " +
                                  std::to_string(record_bytes) + " bytes, more than the " +
                                  std::to_string(pdb::kMostRecordBytes) +
                                  " a Palm OS record can hold");
      }
    } catch (...) {
      data_failure = std::current_exception();
      data_failure_line = line;
      // A failure past the last field is the record's own (its size).
      if (j < field_count) {
        data_failure_place = FailurePlace(place, codes[j], fields[j].text, data_failure);
      }
    }
  };
  if (field_count > 0) {
    const DataColumns columns{names, codes, spellings};
    const std::unique_ptr<DataRecordReader> reader =
        OpenDataRecordReader(format, bytes.Text(), xdf.DataFilename(), columns, settings);
    std::vector<std::string_view> values;
    for (;;) {
      try {
        if (!reader->Next(values)) break;
      } catch (...) {
        ++record_counter;  // the failure is in the record after the last one read
        throw;
      }
      add_record(values, reader->Line());
    }
  }

  front_end.Status("Writing Palm database: " + FileNameOf(xdf.PDBFilename()));
  if (test_failure) {
    outcome.failed_line = test_failure_line;
    outcome.failed_place = test_failure_place;
    std::rethrow_exception(test_failure);
  }
  writer.CheckHeader();
  if (data_failure) {
    outcome.failed_line = data_failure_line;
    outcome.failed_place = data_failure_place;
    std::rethrow_exception(data_failure);
  }
  // The file is begun only when every field's data is made, so a value that cannot be
  // stored leaves it untouched.
  writer.Save(xdf.PDBFilename(), options.write != nullptr ? *options.write : SystemFileWrite());
}

}  // namespace quillmate
