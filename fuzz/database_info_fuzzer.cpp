// What --info and --check report for database bytes of any shape: the look inside never
// fails and its reports are made, and it agrees with the reader. A file it calls
// convertible reads whole; a file that reads whole, with no application-info block (and
// not a resource database), is convertible; salvaging a file keeps exactly the records it
// counts as whole, each as a strict read gives it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "app/database_info.h"
#include "bitmap/palm_palette.h"
#include "format/pdb_reader.h"
#include "pdb/qm_database.h"
#include "util/error.h"

namespace {

// Ends the run so that libFuzzer keeps the input: the look inside and the reader disagree.
[[noreturn]] void Disagree(const char* what = "") {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A field as read, kept beyond the reader's next record.
struct StoredField {
  std::vector<std::uint8_t> name;
  std::int16_t code;
  std::int16_t size;
  std::vector<std::uint8_t> data;
  bool operator==(const StoredField&) const = default;
};

std::vector<StoredField> Copy(std::span<const quillmate::FieldView> fields) {
  std::vector<StoredField> copy;
  for (const quillmate::FieldView& f : fields) {
    copy.push_back({{f.name_bytes.begin(), f.name_bytes.end()},
                    f.code,
                    f.size,
                    {f.data.begin(), f.data.end()}});
  }
  return copy;
}

// Salvaging, as --salvage reads: it keeps the records the look inside counts as whole, and
// each record it keeps reads the same when read strictly, or is refused strictly only for
// a picture salvage left empty.
void CheckSalvage(std::span<const std::uint8_t> bytes, const quillmate::DatabaseInfo& info) {
  using namespace quillmate;
  const Settings settings;
  const CodePage& code_page = settings.code_page;
  std::int32_t kept = 0;
  try {
    PdbReader salvage(bytes, "fuzz.pdb", code_page);
    // The records of the last picture left empty and of the last bytes after the records
    // told (salvage keeps both records; a strict read refuses the second).
    std::int32_t told_picture = 0;
    std::int32_t told_bytes_after = 0;
    salvage.SalvageInto([&](const ReadDamage& d) {
      if (d.kind == DamageKind::kPictureLeftEmpty) told_picture = d.record;
      if (d.kind == DamageKind::kFile) told_bytes_after = d.record;
    });
    salvage.BeginPass();
    for (std::int32_t i = 1; i <= salvage.RecordCount(); ++i) {
      if (!salvage.ReadRecord(i)) continue;
      ++kept;
      bool picture_left_empty = told_picture == i;
      for (const FieldView& f : salvage.Fields()) picture_left_empty |= f.picture_damaged;
      const std::vector<StoredField> salvaged = Copy(salvage.Fields());
      PdbReader strict(bytes, "fuzz.pdb", code_page);
      strict.BeginPass();
      try {
        strict.ReadRecord(i);
      } catch (const QmError&) {
        if (!picture_left_empty && told_bytes_after != i) {
          Disagree("salvage keeps a record a strict read refuses");
        }
        continue;
      }
      if (picture_left_empty) Disagree("salvage empties a picture a strict read decodes");
      if (Copy(strict.Fields()) != salvaged) Disagree("salvage reads a record otherwise");
    }
  } catch (const QmError&) {
    return;  // damage of the whole file, which salvaging cannot read past
  }
  if (kept != info.records_whole) Disagree("salvage keeps other records than it counts whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quillmate::DatabaseInfo info =
      quillmate::InspectDatabaseBytes({data, size}, "fuzz.pdb", quillmate::Settings{});
  const std::string text = quillmate::InfoText(info);
  const std::string json = quillmate::InfoJson(info);
  const std::string check = quillmate::CheckText(info);
  if (text.empty() || json.front() != '{' || check.empty()) Disagree();
  // The JSON report is always valid JSON, whatever bytes the names hold.
  if (!nlohmann::json::accept(json)) Disagree();

  quillmate::qmDatabase whole;
  bool reads_whole = true;
  try {
    whole.ReadDatabaseBytes(std::span(data, size), "fuzz.pdb");
  } catch (const quillmate::QmError&) {
    reads_whole = false;
  }
  if (info.convertible && (!reads_whole || whole.Records.Count() != info.records_listed)) {
    Disagree();
  }
  // A resource database is told apart by its attributes even when its bytes happen to read.
  const bool resource = (info.attributes & 0x0001) != 0;
  // Fields of an unknown type read whole, but --check names them.
  const bool unknown_types_only =
      !info.damage.empty() &&
      std::all_of(info.damage.begin(), info.damage.end(), [](const quillmate::ReadDamage& d) {
        return d.kind == quillmate::DamageKind::kUnknownType;
      });
  if (reads_whole && info.app_info_offset == 0 && !resource && !info.convertible &&
      !unknown_types_only) {
    Disagree();
  }
  if (info.convertible && info.records_whole != info.records_listed) Disagree();
  // A resource database's records are not counted; one with an application-info block does
  // not open for salvaging.
  if (info.app_info_offset == 0 && !resource) CheckSalvage(std::span(data, size), info);
  return 0;
}
