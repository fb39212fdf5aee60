// A small database with every field type, records with differing fields, awkward text and
// pictures of depth 1 and 8, written with the program's own database writer.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/qm_field.h"
#include "model/qm_record.h"
#include "pdb/qlmt.h"
#include "pdb/qm_database.h"
#include "support/temp_folder.h"
#include "util/picture.h"
#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate::testing {

// A picture of `width` x `height` whose pixels cycle through `colors`.
inline PicturePtr PatternPicture(int width, int height, const std::vector<Rgb>& colors) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = colors[static_cast<std::size_t>(x + y) % colors.size()];
      rgb.push_back(c.red);
      rgb.push_back(c.green);
      rgb.push_back(c.blue);
    }
  }
  return std::make_shared<const Picture>(width, height, std::move(rgb));
}

inline PicturePtr BlackAndWhitePicture() {
  return PatternPicture(9, 5, {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}});
}

// Colours that the Palm system palette holds exactly.
inline PicturePtr ColourPicture() {
  return PatternPicture(6, 4, {{255, 0, 0}, {0, 153, 255}, {51, 204, 102}, {255, 255, 255}});
}

inline qmFieldPtr AddValue(qmRecord& record, const std::string& name, FieldCode code,
                           Variant value) {
  qmFieldPtr field = record.Fields.AddField(name, code, 0);
  field->Value = std::move(value);
  return field;
}

// Three records:
//  1. every type: text with quote, comma and line break; TRUE; a date; a time; DIcon 7;
//     a 1-bit picture; an alarm.
//  2. only some fields, in another order: an 8-bit picture, text, a negative DIcon.
//  3. text only.
// Short names are NUL-padded to four characters, as the database file holds them.
inline std::unique_ptr<qmDatabase> SampleDatabase() {
  QLMT qlmt;
  std::unique_ptr<qmDatabase> db = qlmt.NewDatabase();
  db->SetName("Sample Notes");
  db->SetCreator("QMte");
  db->DataType = "DATA";
  db->Version = 1;
  db->Mods = 1;

  auto first = std::make_shared<qmRecord>();
  AddValue(*first, "Note", kAlphaNumeric, Variant("He said \"hi\", then\r\nleft"));
  AddValue(*first, "Done", kBoolean, Variant(true));
  AddValue(*first, std::string("Day\0", 4), kDate, Variant::Date(DateSerial(2001, 1, 1)));
  AddValue(*first, std::string("At\0\0", 4), kTime, Variant::Date(TimeSerial(13, 45, 0)));
  AddValue(*first, "Icon", kDIcon, Variant(std::int16_t{7}));
  AddValue(*first, std::string("Pic\0", 4), kDINK, Variant(BlackAndWhitePicture()))->Depth = 1;
  AddValue(*first, "Alrm", kAlarm, Variant::Date(DateSerial(2003, 2, 28) + TimeSerial(8, 5, 9)));
  db->Records.AddRecord(first);

  auto second = std::make_shared<qmRecord>();
  AddValue(*second, std::string("Pic\0", 4), kDINK, Variant(ColourPicture()))->Depth = 8;
  AddValue(*second, "Note", kAlphaNumeric, Variant("second"));
  AddValue(*second, "Icon", kDIcon, Variant(std::int16_t{-2}));
  db->Records.AddRecord(second);

  auto third = std::make_shared<qmRecord>();
  AddValue(*third, "Note", kAlphaNumeric, Variant("C:\\temp, a path"));
  db->Records.AddRecord(third);
  return db;
}

// The bytes of SampleDatabase() saved as a .PDB file.
inline std::string SampleDatabaseBytes() {
  TempFolder folder;
  SampleDatabase()->SaveDatabase(folder.File("s.pdb"));
  return ReadBytes(folder.File("s.pdb"));
}

// The data file an import of SampleDatabase() writes, its pictures' paths beginning with
// `picture_prefix` (the data file's folder and base name).
inline std::string SampleText(const std::string& picture_prefix) {
  return "\"He said \\qhi\\q, then\\r\\nleft\",\"TRUE\",\"1/1/2001\",\"1:45:00 PM\",\"7\",\"" +
         picture_prefix + "-Pic_-00001.bmp\",\"2/28/2003 8:05:09 AM\"\r\n" +
         "\"second\",\"\",\"\",\"\",\"-2\",\"" + picture_prefix + "-Pic_-00002.bmp\",\"\"\r\n" +
         "\"C:\\temp, a path\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

// A data file's lines, each ended by CR LF.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// One field as compared between databases: pictures by their pixels, the rest by text.
struct FieldValue {
  std::string name;
  std::int32_t code;
  std::string text;
  std::vector<std::uint8_t> pixels;
  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

// Every record's fields, each record's fields ordered by name when `by_name` (an export
// writes the columns in the definition's order).
inline std::vector<std::vector<FieldValue>> Contents(const qmDatabase& db, bool by_name = false) {
  std::vector<std::vector<FieldValue>> records;
  for (const auto& record : db.Records) {
    std::vector<FieldValue> fields;
    for (const auto& field : record->Fields) {
      FieldValue value{field->Name, field->Code, "", {}};
      if (field->Code == kDINK) {
        if (field->Value.HoldsPicture()) value.pixels = field->Value.ToPicture()->Pixels();
      } else {
        value.text = field->TextValue(RegionalSettings{});
      }
      fields.push_back(value);
    }
    if (by_name) {
      std::sort(fields.begin(), fields.end(),
                [](const FieldValue& a, const FieldValue& b) { return a.name < b.name; });
    }
    records.push_back(fields);
  }
  return records;
}

}  // namespace quillmate::testing
