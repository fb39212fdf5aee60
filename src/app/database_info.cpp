/*
 * Examines a Palm database without converting it and says what it holds and whether it can be
 * imported whole. InspectDatabaseBytes works in a fixed order: the header fields, then
 * LookAtRecords for counts, fields, pictures and damage, and last Verdict, which judges from all
 * of these and sets the convertible flag. InfoText, InfoJson and CheckText only format the
 * finished result. They list damage according to that flag and to whether the verdict starts with
 * "damaged", so the verdict's wording steers the output and can't be changed on its own.
 */
#include "app/database_info.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "bitmap/palm_bitmap_family.h"
#include "format/field_types.h"
#include "format/pdb_layout.h"
#include "format/pdb_reader.h"
#include "util/byte_order.h"
#include "util/error.h"
#include "util/platform/files.h"

namespace quillmate {

using namespace pdb;

namespace {

// Views the same bytes as characters without copying them, so the result is valid only as long as
// the bytes are.
std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Only zeros at the end are dropped; one in the middle stays. Fixed-width header codes are passed
// through here before they are shown.
std::string TrimZeros(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// Reads four big-endian bytes at `at`, which the caller must know to exist. A null placeholder
// means that no byte pattern marks this date as unreal, and the flag keeps its initial value.
StoredDate DateAt(std::span<const std::uint8_t> bytes, std::size_t at,
                  const std::array<std::uint8_t, 4>* placeholder) {
  StoredDate date;
  date.seconds = ReadBigEndianU32(bytes, at);
  if (placeholder != nullptr) {
    date.placeholder = std::equal(placeholder->begin(), placeholder->end(), bytes.begin() + at);
  }
  return date;
}

// The civil date of a day count from 1970-01-01 (proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day is the last day of its
  // year and needs no special case. Day 0 of 1970 becomes 719468, which gives era 4 and day 135080
  // of that era.
  days += 719468;
  // An era is 400 years or 146097 days. The subtraction makes the division round down for negative
  // counts too, so the day within the era is never negative.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365, which gives a year from 0 to 399. Day 135080
  // loses 92 and regains 3, and 134991 / 365 is 369, so the March-based year is 1969.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  year = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five months from March or from August have 153 days. Day 306
  // of the year gives month 10 and day 1, which is January 1.
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so 1969 becomes 1970 in the
  // example.
  if (month <= 2) ++year;
}

// The type and creator as a reader sees them, for verdicts.
std::string TypeAndCreator(const DatabaseInfo& info) {
  return "type " + TrimZeros(info.type) + ", creator " + TrimZeros(info.creator);
}

// One record that reads whole: its fields by name and type, and its pictures, whose size
// and depth come from their bitmap headers (the reader checked that they decode).
void Summarize(DatabaseInfo& info, std::span<const FieldView> fields,
               std::map<std::pair<std::string, std::int32_t>, std::size_t>& field_index) {
  ++info.records_whole;
  for (const FieldView& field : fields) {
    // The type code is part of the key: one name used with two types gives two entries.
    const auto key = std::make_pair(TrimZeros(*field.name), std::int32_t{field.code});
    // The size of info.fields is the index a new entry is about to get. For a known key emplace
    // changes nothing and returns the old index, so the summaries stand in order of first
    // appearance.
    auto [at, added] = field_index.emplace(key, info.fields.size());
    if (added) info.fields.push_back({key.first, field.code, 0});
    ++info.fields[at->second].records;
    // Empty and damaged pictures are left out here, although their field has already been counted
    // above.
    if (field.code == kDINK && field.size > 0 && !field.picture_damaged) {
      ++info.pictures;
      // The bitmap of its family the import draws.
      const PalmBitmapHeader drawn = ChoosePalmBitmap(field.data);
      const int depth = drawn.pixel_size;
      // Each depth is kept once and in rising order: pictures of depth 4, 1 and 4 give 1, 4.
      if (std::find(info.picture_depths.begin(), info.picture_depths.end(), depth) ==
          info.picture_depths.end()) {
        info.picture_depths.push_back(depth);
        std::sort(info.picture_depths.begin(), info.picture_depths.end());
      }
      const int width = drawn.width;
      const int height = drawn.height;
      // The area is computed in 64 bits so that the product can't overflow. Only a larger area
      // replaces the current one: after 160 x 160 (25600), a 200 x 100 picture (20000) changes
      // nothing, and of equal areas the first stays.
      const std::int64_t pixels = std::int64_t{width} * height;
      if (pixels > std::int64_t{info.largest_picture_width} * info.largest_picture_height) {
        info.largest_picture_width = width;
        info.largest_picture_height = height;
      }
    }
  }
}

// Reads the records as a salvaging import would, filling the summaries and the damage.
void LookAtRecords(DatabaseInfo& info, std::span<const std::uint8_t> file,
                   const std::string& display_name, const CodePage& code_page) {
  // Lives across the whole pass, so that a field met in many records keeps adding to one summary.
  std::map<std::pair<std::string, std::int32_t>, std::size_t> field_index;
  // A file with an application-info block is refused by the reader; its records are still
  // looked at, to tell this product's databases from others.
  std::vector<std::uint8_t> without_block;
  std::span<const std::uint8_t> bytes = file;
  try {
    // This reader is built only to see whether the constructor refuses the file. Other errors are
    // passed over here, because the second reader below is built in a block whose handler records
    // them.
    PdbReader{file, display_name, code_page};
  } catch (const QmError& error) {
    if (error.Number() == kReaderEncrypted) {
      info.app_info_block = true;
      // The caller's bytes are read-only, so the offset is cleared in a copy. The copy is declared
      // outside both try blocks because the second reader works on a view of it.
      without_block.assign(file.begin(), file.end());
      for (std::size_t k = 0; k < 4; ++k) without_block[kAppInfoOffset + k] = 0;
      bytes = without_block;
    }
  }
  try {
    PdbReader reader(bytes, display_name, code_page);
    // Set before the pass, so that damage met while reading is collected in info.damage.
    reader.SalvageInto([&](const ReadDamage& damage) { info.damage.push_back(damage); });
    // Replaces the header's count, which the caller put there and which remains when the
    // constructor throws.
    info.records_listed = reader.RecordCount();
    reader.BeginPass();
    for (std::int32_t i = 1; i <= reader.RecordCount(); ++i) {
      // A record that can't be read adds to no count, so the difference between listed and whole
      // is the number left out. Deleted records are counted only among the whole ones.
      if (!reader.ReadRecord(i)) continue;
      Summarize(info, reader.Fields(), field_index);
      if (reader.MarkedDeleted(i)) ++info.records_deleted;
    }
  } catch (const QmError& error) {
    // Ends the look at the file, but what was counted before the error is kept.
    info.file_damage = error.Description();
  }
}

// The damage found, counted by what it costs: "2 of 3 records cannot be read, 1 picture
// cannot be decoded".
std::string DamageSummary(const DatabaseInfo& info) {
  // Left-out records are not tallied from the damage list; their number comes from the two record
  // counts below.
  std::int32_t pictures = 0, unknown = 0, file = 0;
  for (const ReadDamage& d : info.damage) {
    pictures += d.kind == DamageKind::kPictureLeftEmpty ? 1 : 0;
    unknown += d.kind == DamageKind::kUnknownType ? 1 : 0;
    file += d.kind == DamageKind::kFile ? 1 : 0;
  }
  std::vector<std::string> parts;
  // With 3 records listed and 1 whole, the text begins "2 of 3 records cannot be read".
  const std::int32_t left_out = info.records_listed - info.records_whole;
  if (left_out > 0) {
    parts.push_back(std::to_string(left_out) + " of " + std::to_string(info.records_listed) +
                    " records cannot be read");
  }
  if (pictures > 0) {
    parts.push_back(std::to_string(pictures) + " picture" + (pictures == 1 ? "" : "s") +
                    " cannot be decoded");
  }
  if (unknown > 0) {
    parts.push_back(std::to_string(unknown) + (unknown == 1 ? " field has" : " fields have") +
                    " an unknown type code");
  }
  if (file > 0) parts.push_back("its header or record layout is damaged");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// The first test that matches decides, so the order matters: a short header leaves the other
// members unfilled, and the records of a resource database were not looked at. The flag
// convertible is set only at the very end, once every objection has been passed.
std::string Verdict(DatabaseInfo& info) {
  if (!info.header_whole) return "damaged: it is shorter than the 78-byte header";
  if (info.attributes & 0x0001) {
    return "not a database of this product: it is a resource database (" + TypeAndCreator(info) +
           ")";
  }
  // An empty list does not count as "none whole", so a database with no records, no block and no
  // damage ends as "yes".
  const bool none_whole = info.records_listed > 0 && info.records_whole == 0;
  if (info.app_info_block) {
    // With a block present, one record that reads whole is enough to tell this product's database.
    // No records at all tell nothing and count against it.
    if (!info.file_damage.empty() || none_whole || info.records_listed == 0) {
      return "not a database of this product (" + TypeAndCreator(info) + ")";
    }
    return "refused: it has an application-info block";
  }
  if (!info.file_damage.empty()) return "damaged: " + info.file_damage;
  // Without an application-info block, records of another layout tell another product's
  // database; one record alone, or records cut off by the end of the file, tell damage.
  const bool cut_off = std::any_of(info.damage.begin(), info.damage.end(), [](const ReadDamage& d) {
    // Matches the text of the reader's damage description, so the two wordings have to stay in
    // step.
    return d.description.find("past the end of the file") != std::string::npos;
  });
  if (none_whole && info.records_listed > 1 && !cut_off) {
    return "not a database of this product (" + TypeAndCreator(info) +
           "): none of its records has this product's layout";
  }
  // One unreadable record as the only one arrives here rather than above and gives "damaged: 1 of
  // 1 records cannot be read" with the closing hint.
  if (!info.damage.empty())
    return "damaged: " + DamageSummary(info) + " (--salvage imports the rest)";
  info.convertible = true;
  return "yes";
}

// Gives the stored number beside the text, so a zero date reads as 0 and "never".
nlohmann::ordered_json DateJson(const StoredDate& date) {
  return {{"seconds_since_1904", date.seconds},
          {"text", date.Text()},
          {"placeholder", date.placeholder}};
}

std::string DateLine(const StoredDate& date) {
  return date.Text() +
         (date.placeholder ? " (placeholder bytes written by this program, not a real date)" : "");
}

// Always six characters, such as 0x0008 for 8, which fit the buffer with the closing zero.
std::string Hex16(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// Has no default case, so that a compiler can warn when a kind is added to the enum but not here.
const char* DamageKindName(DamageKind kind) {
  switch (kind) {
    case DamageKind::kRecordLeftOut:
      return "record left out";
    case DamageKind::kPictureLeftEmpty:
      return "picture left empty";
    case DamageKind::kUnknownType:
      return "unknown type code";
    case DamageKind::kFile:
      return "header or layout";
  }
  return "";
}

// The separator goes in only once there is text before it: "1" and "4" joined with ", " give "1,
// 4".
std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

}  // namespace

// Zero means that no date was ever stored. Other values split into days and a rest; the day count
// is made signed before the shift to 1970 because dates before that year come out negative.
// 2082844800 seconds are exactly 24107 days and give 1970-01-01 00:00:00.
std::string StoredDate::Text() const {
  if (seconds == 0) return "never";
  // 1904-01-01 is 24107 days before 1970-01-01.
  const std::int64_t days = std::int64_t{seconds / 86400} - 24107;
  // The seconds within the day: 45296 gives 12:34:56.
  const std::uint32_t rest = seconds % 86400;
  std::int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  char text[40];
  // 32 bits of seconds from 1904 end in 2040, so the year has four digits and the text fits the
  // buffer easily.
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02u:%02u:%02u", static_cast<long long>(year),
                month, day, rest / 3600, rest / 60 % 60, rest % 60);
  return text;
}

std::vector<std::string> AttributeNames(std::uint16_t attributes) {
  // The size is written out, so a new row needs a new count here.
  static constexpr std::array<std::pair<std::uint16_t, const char*>, 13> kNames = {{
      {0x0001, "resource database"},
      {0x0002, "read-only"},
      {0x0004, "application info changed"},
      {0x0008, "backup"},
      {0x0010, "newer copy may replace it"},
      {0x0020, "reset after install"},
      {0x0040, "copy-protected"},
      {0x0080, "file stream"},
      {0x0100, "hidden"},
      {0x0200, "launchable data"},
      {0x0400, "recyclable"},
      {0x0800, "bundled"},
      {0x8000, "open"},
  }};
  std::vector<std::string> names;
  // Names come in table order, lowest bit first: 0x8008 gives "backup", "open". A set bit without
  // a row adds no name and shows only in the number itself.
  for (const auto& [bit, name] : kNames) {
    if (attributes & bit) names.emplace_back(name);
  }
  return names;
}

// A code outside the known ones keeps its number in the text, so that it can still be told from
// other unknown codes.
std::string FieldTypeName(std::int32_t code) {
  switch (code) {
    case kAlphaNumeric:
      return "AlphaNumeric";
    case kBoolean:
      return "Boolean";
    case kDate:
      return "Date";
    case kTime:
      return "Time";
    case kDIcon:
      return "DIcon";
    case kDINK:
      return "DINK";
    case kAlarm:
      return "Alarm";
    default:
      return "unknown (" + std::to_string(code) + ")";
  }
}

DatabaseInfo InspectDatabase(const std::string& path, const Settings& settings) {
  // The object returned by ReadFile lives until this whole expression ends, which keeps its bytes
  // valid during the inspection.
  return InspectDatabaseBytes(PdbReader::ReadFile(path).Bytes(), path, settings);
}

DatabaseInfo InspectDatabaseBytes(std::span<const std::uint8_t> bytes,
                                  const std::string& display_name, const Settings& settings) {
  const CodePage& code_page = settings.code_page;
  DatabaseInfo info;
  info.file = display_name;
  info.file_size = bytes.size();
  // Every header read below depends on this check. A shorter file keeps only its name and size and
  // goes straight to the verdict.
  info.header_whole = bytes.size() >= kHeaderSize;
  if (info.header_whole) {
    const std::string_view name_field = Chars(bytes.subspan(kNameOffset, kNameWidth));
    // The name ends at its first zero, and bytes after it are ignored. Without a zero, find
    // returns npos and the full width is taken.
    info.name = code_page.FromAnsi(name_field.substr(0, name_field.find('\0')));
    info.attributes = ReadBigEndianU16(bytes, kAttributesOffset);
    info.version = ReadBigEndianU16(bytes, kVersionOffset);
    info.created = DateAt(bytes, kCreationDateOffset, &kNewCreationDateBytes);
    info.modified = DateAt(bytes, kModificationDateOffset, &kNewModificationDateBytes);
    // No placeholder pattern is known for the backup date, so it is never flagged as one.
    info.backed_up = DateAt(bytes, kBackupDateOffset, nullptr);
    info.modification_number = ReadBigEndianU32(bytes, kModificationNumberOffset);
    info.app_info_offset = ReadBigEndianU32(bytes, kAppInfoOffset);
    info.sort_info_offset = ReadBigEndianU32(bytes, kSortInfoOffset);
    // Kept at full width here; the text output and the verdict trim the zeros when they show it.
    info.type = code_page.FromAnsi(Chars(bytes.subspan(kTypeOffset, kCodeWidth)));
    info.creator = code_page.FromAnsi(Chars(bytes.subspan(kCreatorOffset, kCodeWidth)));
    info.record_count = static_cast<std::int16_t>(ReadBigEndianU16(bytes, kRecordCountOffset));
    // A starting value for the cases where no reader gets as far as counting the records.
    info.records_listed = info.record_count;
    if ((info.attributes & 0x0001) == 0) LookAtRecords(info, bytes, display_name, code_page);
  }
  // Has to be last: it judges from everything gathered above.
  info.verdict = Verdict(info);
  return info;
}

std::string InfoText(const DatabaseInfo& info) {
  std::string text;
  const auto line = [&text](const std::string& label, const std::string& value) {
    text += label;
    // Values start in column 15: "File:" is followed by 9 blanks, "Convertible:" by 2. A label of
    // 14 characters or more would still get one blank.
    text.append(label.size() < 14 ? 14 - label.size() : 1, ' ');
    text += value + "\n";
  };
  line("File:", info.file + " (" + std::to_string(info.file_size) + " bytes)");
  if (info.header_whole) {
    line("Name:", info.name);
    line("Type:", TrimZeros(info.type));
    line("Creator:", TrimZeros(info.creator));
    const std::vector<std::string> names = AttributeNames(info.attributes);
    line("Attributes:",
         Hex16(info.attributes) + (names.empty() ? "" : " (" + Joined(names, ", ") + ")"));
    line("Version:", std::to_string(info.version));
    line("Changes:", std::to_string(info.modification_number));
    line("Created:", DateLine(info.created));
    line("Modified:", DateLine(info.modified));
    line("Backed up:", DateLine(info.backed_up));
    if (info.app_info_offset != 0) {
      line("App info:", "block at byte " + std::to_string(info.app_info_offset));
    }
    std::string records = std::to_string(info.record_count);
    // Both numbers appear only when they differ, so an ordinary file shows a single count.
    if (info.records_listed != info.record_count) {
      records += " as the header counts them; the record list holds " +
                 std::to_string(info.records_listed);
    }
    records += " (" + std::to_string(info.records_whole) + " read whole";
    if (info.records_deleted > 0) {
      records += ", " + std::to_string(info.records_deleted) + " marked deleted";
    }
    line("Records:", records + ")");
    if (!info.fields.empty()) {
      text += "Fields:\n";
      for (const FieldSummary& field : info.fields) {
        std::string type = FieldTypeName(field.code);
        // The widths are minimums: resize pads a short text, and max keeps it from cutting a long
        // one.
        type.resize(std::max<std::size_t>(type.size(), 12), ' ');
        std::string name = field.name;
        name.resize(std::max<std::size_t>(name.size(), 4), ' ');
        text += "  " + name + "  " + type + "  in " + std::to_string(field.records) + " record" +
                (field.records == 1 ? "" : "s") + "\n";
      }
    }
    std::string pictures = std::to_string(info.pictures);
    if (info.pictures > 0) {
      std::vector<std::string> depths;
      // The depths were sorted as they were gathered and are printed as they stand.
      for (int depth : info.picture_depths) depths.push_back(std::to_string(depth));
      pictures += " (depth " + Joined(depths, ", ") + "; largest " +
                  std::to_string(info.largest_picture_width) + " x " +
                  std::to_string(info.largest_picture_height) + ")";
    }
    line("Pictures:", pictures);
  }
  if (info.convertible || info.verdict.starts_with("damaged")) {
    // Damage is listed only for this product's databases; another product's records would
    // all read as damaged.
    for (const ReadDamage& damage : info.damage) line("Damage:", damage.description);
  }
  // A refusal carries its verdict as the reason, for example "no: refused: it has an
  // application-info block".
  line("Convertible:", info.convertible ? "yes" : "no: " + info.verdict);
  return text;
}

std::string InfoJson(const DatabaseInfo& info) {
  // ordered_json keeps the members in the order written here.
  nlohmann::ordered_json json = {{"file", info.file},
                                 {"size", static_cast<std::int64_t>(info.file_size)}};
  // A file shorter than the header gets none of these members, only file, size, damage,
  // convertible and verdict.
  if (info.header_whole) {
    json["name"] = info.name;
    json["type"] = info.type;
    json["creator"] = info.creator;
    json["attributes"] = {{"value", info.attributes}, {"names", AttributeNames(info.attributes)}};
    json["version"] = info.version;
    json["modification_number"] = info.modification_number;
    json["created"] = DateJson(info.created);
    json["modified"] = DateJson(info.modified);
    json["backed_up"] = DateJson(info.backed_up);
    json["app_info_offset"] = info.app_info_offset;
    json["sort_info_offset"] = info.sort_info_offset;
    json["records"] = info.record_count;
    json["records_listed"] = info.records_listed;
    json["records_whole"] = info.records_whole;
    json["records_deleted"] = info.records_deleted;
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (const FieldSummary& field : info.fields) {
      fields.push_back({{"name", field.name},
                        {"type", FieldTypeName(field.code)},
                        {"type_code", field.code},
                        {"records", field.records}});
    }
    json["fields"] = std::move(fields);
    nlohmann::ordered_json largest;  // null without pictures
    if (info.pictures > 0) {
      largest = {{"width", info.largest_picture_width}, {"height", info.largest_picture_height}};
    }
    json["pictures"] = {
        {"count", info.pictures}, {"depths", info.picture_depths}, {"largest", std::move(largest)}};
  }
  // The member is written even when nothing is listed, as an empty array, so a consumer can rely
  // on finding it.
  nlohmann::ordered_json damage = nlohmann::ordered_json::array();
  if (info.convertible || info.verdict.starts_with("damaged")) {
    for (const ReadDamage& place : info.damage) {
      damage.push_back({{"record", place.record},
                        {"field", place.field},
                        {"description", place.description},
                        {"record_left_out", place.record_skipped},
                        {"kind", DamageKindName(place.kind)}});
    }
  }
  json["damage"] = std::move(damage);
  json["convertible"] = info.convertible;
  json["verdict"] = info.verdict;
  // Names and texts come from the file: bytes that are no UTF-8 become U+FFFD, so the
  // output is always valid JSON.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Writes a line for each damage, if the verdict is one of damage, and closes with one line for the
// file as a whole, such as "a.pdb: whole (3 records, 1 marked deleted)".
std::string CheckText(const DatabaseInfo& info) {
  std::string text;
  if (info.verdict.starts_with("damaged")) {
    for (const ReadDamage& damage : info.damage) {
      text += info.file + ": " + damage.description + "\n";
    }
  }
  if (info.convertible) {
    text += info.file + ": whole (" + std::to_string(info.records_listed) + " record" +
            (info.records_listed == 1 ? "" : "s");
    if (info.records_deleted > 0) {
      text += ", " + std::to_string(info.records_deleted) + " marked deleted";
    }
    text += ")\n";
  } else {
    text += info.file + ": " + info.verdict + "\n";
  }
  return text;
}

}  // namespace quillmate
