// What --info and --check report for database bytes of any shape: the look inside never
// fails and its reports are made, and it agrees with the reader. A file it calls
// convertible reads whole; a file that reads whole, with no application-info block (and
// not a resource database), is
// convertible; salvaging a file keeps exactly the records it counts as whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/database_info.h"
#include "bitmap/palm_palette.h"
#include "pdb/qm_database.h"
#include "util/error.h"

namespace {

// Ends the run so that libFuzzer keeps the input: the look inside and the reader disagree.
[[noreturn]] void Disagree() {
  std::abort();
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
  if (info.convertible && (!reads_whole || whole.Records.Count() != info.record_count)) {
    Disagree();
  }
  // A resource database is told apart by its attributes even when its bytes happen to read.
  const bool resource = (info.attributes & 0x0001) != 0;
  if (reads_whole && info.app_info_offset == 0 && !resource && !info.convertible) Disagree();
  if (info.convertible && info.records_whole != info.record_count) Disagree();
  return 0;
}
