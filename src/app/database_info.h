// What is inside a Palm database file, found without converting it: the header, the fields
// and pictures of the records that read whole, every damaged place, and whether this
// program can convert the file (and if not, why, in plain words). Serves --info and --check.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format/pdb_reader.h"
#include "util/settings.h"

namespace quillmate {

// A date of the header as stored: seconds from 1904-01-01.
struct StoredDate {
  std::uint32_t seconds = 0;
  // The bytes are the fixed ones this program writes into a new database, not a real date.
  bool placeholder = false;
  // "2026-05-01 13:45:00", or "never" for 0.
  std::string Text() const;
};

struct FieldSummary {
  std::string name;  // trailing zero characters removed
  std::int32_t code = 0;
  std::int32_t records = 0;  // records (read whole) holding a field of this name and type
};

struct DatabaseInfo {
  std::string file;
  std::uint64_t file_size = 0;
  bool header_whole = false;  // the file holds the 78-byte header; the members below need it
  std::string name;
  std::string type;
  std::string creator;
  std::uint16_t attributes = 0;
  std::uint16_t version = 0;
  std::uint32_t modification_number = 0;
  StoredDate created;
  StoredDate modified;
  StoredDate backed_up;
  std::uint32_t app_info_offset = 0;
  bool app_info_block = false;  // the offset points at a block of its own, not into the records
  std::uint32_t sort_info_offset = 0;
  std::int32_t record_count = 0;    // as the header stores it; may be negative
  std::int32_t records_listed = 0;  // the entries the record list holds (see PdbReader)
  std::int32_t records_whole = 0;
  std::int32_t records_deleted = 0;  // of those read whole, marked deleted
  std::vector<FieldSummary> fields;  // in the order first met
  std::int32_t pictures = 0;         // picture fields that decoded
  std::vector<int> picture_depths;   // distinct, ascending
  int largest_picture_width = 0;     // the picture with the most pixels
  int largest_picture_height = 0;
  std::vector<ReadDamage> damage;
  // The whole file's damage when no record could be looked at (empty otherwise).
  std::string file_damage;

  bool convertible = false;
  // "yes", or why not: "not a database of this product (type DATA, creator memo)",
  // "refused: it has an application-info block", "damaged: ...".
  std::string verdict;
};

// Looks inside the file at `path`. Raises only when the file cannot be read at all.
// The database's text is read in the settings' code page.
DatabaseInfo InspectDatabase(const std::string& path, const Settings& settings);
DatabaseInfo InspectDatabaseBytes(std::span<const std::uint8_t> bytes,
                                  const std::string& display_name, const Settings& settings);

// The names of the attribute bits set in `attributes` ("backup", "read-only", ...).
std::vector<std::string> AttributeNames(std::uint16_t attributes);
// The type name of a field code ("AlphaNumeric", ... ; "unknown (9)" for others).
std::string FieldTypeName(std::int32_t code);

// The report of --info, as text lines and as one JSON object.
std::string InfoText(const DatabaseInfo& info);
std::string InfoJson(const DatabaseInfo& info);
// The report of --check: every damaged place, then one verdict line.
std::string CheckText(const DatabaseInfo& info);

}  // namespace quillmate
