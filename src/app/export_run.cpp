// Text data file (+ picture files) -> Palm database.
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/conversion_runs.h"
#include "app/run_messages.h"
#include "bitmap/bitmap_encode.h"
#include "bitmap/bitmap_worker.h"
#include "bitmap/palm_bitmap_layout.h"
#include "bitmap/picture_file.h"
#include "format/formatted_data_reader.h"
#include "format/pdb_layout.h"
#include "format/pdb_text.h"
#include "format/text_data_file.h"
#include "model/qm_field.h"
#include "model/qm_record.h"
#include "pdb/qlmt.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace quillmate {

namespace {

constexpr int kMaxCount16 = 32767;

// Pictures loaded lately, by path: a data file that names one picture on many lines loads
// it once. Each record's pictures are encoded as soon as it is read, so only the last few
// are kept.
using LoadedPictures = std::unordered_map<std::string, PicturePtr>;
constexpr std::size_t kPicturesKept = 16;

// The picture at `path`, refused as soon as it is loaded when its Palm bitmap could not be
// stored in the field anyway. Pictures are stored at 8 bits; a black-and-white picture too
// large for that is stored at 1 bit, as a 1-bit picture the program imported was.
PicturePtr PictureFor(qmField& field, const std::string& path, LoadedPictures& loaded) {
  if (loaded.size() >= kPicturesKept && !loaded.contains(path)) loaded.clear();
  PicturePtr& picture = loaded[path];
  if (!picture) picture = LoadPictureFile(path);
  std::int32_t bitmap_bytes = BitmapWorker().gpGetSize(Variant(picture), field.Depth);
  if (bitmap_bytes > kPalmBitmapMaxBytes && field.Depth != 1 && HoldsOnlyBlackAndWhite(*picture)) {
    field.Depth = 1;
    bitmap_bytes = BitmapWorker().gpGetSize(Variant(picture), field.Depth);
  }
  if (bitmap_bytes > kPalmBitmapMaxBytes) {
    Raise(err::kOverflow,
          "Overflow: the picture '" + path + "' of " + std::to_string(picture->Width()) + " x " +
              std::to_string(picture->Height()) + " pixels makes a Palm bitmap of " +
              std::to_string(bitmap_bytes) + " bytes, more than the 32767 a field can hold");
  }
  return picture;
}

// Sets one field of a new record from its value in the data file. `text` is room the
// caller keeps for the value's text, so that reading a value makes no new string.
// `escaped`: the value is in the classic form, with \q \n \r escapes.
void SetFieldFromText(qmField& field, std::string_view value, bool escaped, std::string& text,
                      bool ShowProgress, StatusSink* status, LoadedPictures& loaded) {
  if (field.Code != kDINK) {
    if (!escaped || value.find('\\') == std::string_view::npos) {
      text.assign(value);
    } else {
      text = UnescapeValue(value);
    }
    field.SetTextValue(text);
    return;
  }
  // Picture paths are never unescaped: "C:\new\x.bmp" must stay what it is.
  text.assign(value);
  if (text.empty()) {
    field.Value = Variant::NoPicture();
  } else if (OrdinaryFileExists(text)) {
    field.Value = Variant(PictureFor(field, text, loaded));
  } else {
    AddStatus(ShowProgress, status, "Graphic not found: " + FileNameOf(text));
  }
}

// A database keeps at most 31 bytes of its name; a longer name is cut, and said so, since
// the device shows the name the user chose.
void ReportShortenedName(const std::string& name, bool ShowProgress, StatusSink* status,
                         const CodePage& code_page) {
  if (pdb::NameFitsHeader(name, code_page)) return;
  const std::string kept = code_page.FromAnsi(code_page.ToAnsiFitting(name, pdb::kNameWidth - 1));
  const std::string line = "Database name shortened to 31 bytes: '" + kept + "'";
  if (ShowProgress) {
    AddStatus(ShowProgress, status, line);
  } else {
    std::cerr << "duvoduvo: " << line << "\n";
  }
}

}  // namespace

bool ConvertTextToPdb(qmXDF& xdf, bool ShowProgress, StatusSink* status,
                      const FormatOptions& format) {
  Ui().SetWaitCursor(true);
  Ui().ProcessPendingEvents();
  int record_counter = 0;
  try {
    const Settings& settings = xdf.XdfSettings();
    QLMT qlmt(std::make_shared<const Settings>(settings));
    std::unique_ptr<qmDatabase> db = qlmt.NewDatabase();
    db->SetName(xdf.DatabaseName);
    ReportShortenedName(xdf.DatabaseName, ShowProgress, status, settings.code_page);
    db->SetCreator(xdf.CreatorID);
    db->DataType = xdf.DataType;
    db->Mods = 1;
    db->Version = 1;

    // Without columns no value would ever be read and the loop would only end when the
    // record counter overflowed.
    if (xdf.NumFields() < 1) {
      Raise(err::kInvalidCall, "The definition lists no fields, so the data file '" +
                                   xdf.DataFilename() + "' cannot be read");
    }

    AddStatus(ShowProgress, status, "Reading data file: " + FileNameOf(xdf.DataFilename()));
    LoadedPictures loaded;
    std::string text;
    // Each record is settled and stored as bytes as soon as it is read, then let go: the
    // largest database is never held as records.
    const auto add_record = [&](const auto& value_of, bool escaped) {
      if (record_counter == kMaxCount16) Raise(err::kOverflow);
      ++record_counter;
      qmRecord record;
      record.Fields = qmFields(db->SharedSettings());
      record.Fields.Reserve(static_cast<std::size_t>(xdf.NumFields()));
      for (int i = 1; i <= xdf.NumFields(); ++i) {
        const std::string_view value = value_of(i);
        const qmFieldPtr field = record.Fields.AddField(xdf.FieldNames(i), xdf.FieldTypes(i), 0);
        SetFieldFromText(*field, value, escaped, text, ShowProgress, status, loaded);
      }
      db->AddRecordToSave(record);
    };
    if (format.format == DataFormat::kClassic) {
      // The file's text goes before the database is written: the two need not share memory.
      TextDataReader reader = TextDataReader::FromFile(xdf.DataFilename(), settings.code_page);
      while (!reader.AtEnd()) add_record([&reader](int) { return reader.ReadValueView(); }, true);
    } else {
      std::vector<std::string> names;
      std::vector<std::int32_t> codes;
      for (int i = 1; i <= xdf.NumFields(); ++i) {
        names.push_back(xdf.FieldNames(i));
        codes.push_back(xdf.FieldTypes(i));
      }
      FormattedDataReader reader(xdf.DataFilename(), format.format, names, codes,
                                 settings.regional);
      std::vector<std::string> values;
      while (reader.Next(values)) {
        add_record(
            [&values](int i) { return std::string_view(values[static_cast<std::size_t>(i - 1)]); },
            false);
      }
    }

    AddStatus(ShowProgress, status, "Writing Palm database: " + FileNameOf(xdf.PDBFilename()));
    db->SaveAddedRecords(xdf.PDBFilename());

    if (ShowProgress) {
      AddStatus(ShowProgress, status, "File Export Complete!");
      Ui().MessageBox("File Export Complete!  " + std::to_string(record_counter) +
                          " records exported into '" + xdf.PDBFilename() + "'",
                      MsgIcon::kNone, MsgButtons::kOk, "");
    }
    db.reset();
    EndWaiting();
    return true;
  } catch (...) {
    const CaughtError error = DescribeCurrentException();
    EndWaiting();
    ShowRunError("Error in Line " + std::to_string(record_counter) + "\rErr=" + error.description +
                 " (" + std::to_string(error.number) + ")");
    return false;
  }
}

}  // namespace quillmate
