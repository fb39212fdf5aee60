// The .PDB writer: takes the header values, then the records one by one as their fields'
// data is made, and writes the file (atomically) or its bytes at the end. Only the bytes
// of the records are kept, never the records themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/platform/code_page.h"
#include "util/variant.h"

namespace quillmate {

class FileWriteStep;

struct PdbWriterHeader {
  std::string name;  // at most 31 bytes of it are kept
  std::int32_t version = 0;
  std::int32_t modification_number = 0;  // as read; the file gets it plus 1
  std::int32_t creation_date = 0;        // as read; 0 for a new database
  std::int32_t modification_date = 0;
  std::string type;
  std::string creator;
  // The local time the file is written at, which seeds the records' unique IDs: the
  // caller's clock (NowLocal()), or a fixed time where the same file must come out twice.
  DateTime written_at = 0;
};

class PdbWriter {
 public:
  PdbWriter(PdbWriterHeader header, const CodePage& code_page);
  ~PdbWriter();
  PdbWriter(const PdbWriter&) = delete;
  PdbWriter& operator=(const PdbWriter&) = delete;

  // Begins the next record, of `field_count` fields (error 6 above 32767).
  void BeginRecord(std::size_t field_count);
  // Begins the record's next field: returns the buffer its data is to be appended to.
  // Error 5 "Record N, field NAME: the type code C cannot be stored." for a code outside
  // 0..6.
  std::vector<std::uint8_t>& BeginField(std::string_view name, std::int32_t code);
  // Ends the field whose data was appended (error 6 when it exceeds 32767 bytes) and
  // returns its size, padding excluded.
  std::int16_t EndField();
  // Ends the record and returns its size in bytes; every field begun must have ended.
  std::size_t EndRecord();
  // A whole record at once: each field's name, code and data.
  struct Field {
    std::string_view name;
    std::int32_t code;
    std::span<const std::uint8_t> data;
  };
  void AddRecord(std::span<const Field> fields);

  std::int32_t RecordCount() const;
  // Raises what the header values cannot be stored as: error 6 for more than 32767
  // records, a version outside 16 bits or a modification number that cannot grow.
  void CheckHeader() const;
  // CheckHeader, then the file at `path`, written through `write` and replaced atomically:
  // the old file stays intact on any failure and no tail of it is left behind a shorter
  // new one.
  void Save(const std::string& path, FileWriteStep& write);
  // CheckHeader, then the file's bytes.
  std::vector<std::uint8_t> Bytes();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillmate
