#include "format/qm_xdf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "format/file_kind.h"
#include "format/four_characters.h"
#include "format/text_data_file.h"
#include "util/ascii_text.h"
#include "util/error.h"
#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/regional.h"
#include "util/variant.h"

namespace quillmate {

namespace {

// A definition file is a few lines of names; anything near this size is not one.
constexpr std::uint64_t kMaxDefinitionBytes = 16ull << 20;

// The number that `text` begins with (blanks before it skipped), 0 when it begins with
// none: "12 fields" gives 12, "3.6" gives 3.6, "x" gives 0.
double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_start = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  if (i == digits_start || (i == digits_start + 1 && text[digits_start] == '.')) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      i = j;
    }
  }
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

std::int16_t WholeNumber16(double value) {
  const double rounded = RoundHalfEven(value);
  if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767) Raise(err::kOverflow);
  return static_cast<std::int16_t>(rounded);
}

// The error again, its description naming the file unless it already does.
[[noreturn]] void RaiseNamingFile(const QmError& error, const std::string& what,
                                  const std::string& path) {
  if (error.Description().find(path) != std::string::npos) throw error;
  Raise(error.Number(), error.Description() + " (" + what + " '" + path + "')", error.Source());
}

// The file's bytes; a file that is not text (a database, a picture) is refused here with
// what it is, since read as a definition it would name files of no name.
FileBytes ReadDefinitionBytes(const std::string& path) {
  FileBytes bytes;
  try {
    bytes = ReadFileBytes(path, kMaxDefinitionBytes);
  } catch (const QmError& error) {
    RaiseNamingFile(error, "definition file", path);
  }
  if (const auto reason = NotADefinition(bytes.Bytes(), path)) {
    Raise(bytes.Size() == 0 ? err::kInputPastEnd : err::kTypeMismatch, *reason);
  }
  return bytes;
}

// The sixth value counts the fields. A value without a digit shows a file of another kind,
// most often a data file given in place of its definition; an empty one still means none.
void RefuseCountThatIsNoNumber(const std::string& count_text) {
  if (std::any_of(count_text.begin(), count_text.end(),
                  [](char c) { return c >= '0' && c <= '9'; }) ||
      TrimBlanks(count_text).empty()) {
    return;
  }
  Raise(err::kTypeMismatch, "The number of fields (the sixth value) is '" + count_text +
                                "', which is no number: this is not a definition file");
}

}  // namespace

void qmXDF::SetDataFilename(const std::string& value) {
  if (UpperCase(value) != UpperCase(data_filename_)) {
    data_filename_ = value;
    IsChanged = true;
  }
}

void qmXDF::SetPDBFilename(const std::string& value) {
  if (UpperCase(value) != UpperCase(pdb_filename_)) {
    pdb_filename_ = value;
    IsChanged = true;
  }
}

void qmXDF::SetNumFields(std::int16_t value) {
  num_fields_ = value;
  if (value < 0) Raise(err::kSubscript, "The number of fields cannot be negative");
  if (value == 0) return;
  field_names_.assign(static_cast<std::size_t>(value), std::string());
  field_spellings_.assign(static_cast<std::size_t>(value), std::string());
  field_types_.assign(static_cast<std::size_t>(value), 0);
  IsChanged = true;
}

const std::string& qmXDF::FieldNames(int index) const {
  if (index < 1 || index > num_fields_ || index > static_cast<int>(field_names_.size())) {
    Raise(err::kSubscript);
  }
  return field_names_[static_cast<std::size_t>(index - 1)];
}

void qmXDF::SetFieldNames(int index, const std::string& value) {
  if (index < 1 || index > num_fields_ || index > static_cast<int>(field_names_.size())) {
    Raise(err::kSubscript);
  }
  field_names_[static_cast<std::size_t>(index - 1)] = FourCharacters(value, settings_.code_page);
  field_spellings_[static_cast<std::size_t>(index - 1)] = value;
}

const std::string& qmXDF::FieldSpelling(int index) const {
  FieldNames(index);  // checks the index
  return field_spellings_[static_cast<std::size_t>(index - 1)];
}

std::int16_t qmXDF::FieldTypes(int index) const {
  if (index < 1 || index > num_fields_ || index > static_cast<int>(field_types_.size())) {
    Raise(err::kSubscript);
  }
  return field_types_[static_cast<std::size_t>(index - 1)];
}

void qmXDF::SetFieldTypes(int index, std::int16_t value) {
  if (index < 1 || index > num_fields_ || index > static_cast<int>(field_types_.size())) {
    Raise(err::kSubscript);
  }
  field_types_[static_cast<std::size_t>(index - 1)] = value;
}

void qmXDF::Load(const std::string& NewFilename) {
  Filename = NewFilename;
  const FileBytes bytes = ReadDefinitionBytes(Filename);
  try {
    TextDataReader reader(bytes.Text(), settings_.code_page);
    SetDataFilename(reader.ReadValue());
    SetPDBFilename(reader.ReadValue());
    DatabaseName = reader.ReadValue();
    DataType = reader.ReadValue();
    CreatorID = reader.ReadValue();

    const std::string count_text = reader.ReadValue();
    RefuseCountThatIsNoNumber(count_text);
    const std::int16_t count = WholeNumber16(LeadingNumber(count_text));
    if (count < 0) {
      Raise(err::kSubscript, "The number of fields, " + std::to_string(count) + ", is negative");
    }
    // Each field takes two values of at least one separator each: a count the rest of the
    // file cannot hold is refused before the arrays are made.
    if (reader.RemainingBytes() + 1 < 2 * static_cast<std::size_t>(count)) {
      Raise(err::kInputPastEnd,
            "The file ends before the " + std::to_string(count) + " fields it announces");
    }
    SetNumFields(count);
    for (int i = 1; i <= count; ++i) {
      SetFieldNames(i, reader.ReadValue());
      const std::string type_text = reader.ReadValue();
      const std::int16_t type = Variant(type_text).ToInt16(settings_.regional);
      if (type < 0 || type > 6) {
        Raise(err::kInvalidCall, "Field " + std::to_string(i) + " has the type code " +
                                     std::to_string(type) + ", which is not one of 0 to 6");
      }
      SetFieldTypes(i, type);
    }
  } catch (const QmError& error) {
    RaiseNamingFile(error, "definition file", Filename);
  }
  DataType = FourCharacters(DataType, settings_.code_page);
  CreatorID = FourCharacters(CreatorID, settings_.code_page);
  IsChanged = false;
}

void qmXDF::Save(FileWriteStep& write) {
  TextDataWriter writer(settings_.code_page);
  writer.WriteText(DataFilename());
  writer.EndLine();
  writer.WriteText(PDBFilename());
  writer.EndLine();
  writer.WriteText(TrimRightBlanks(DatabaseName));
  writer.WriteText(TrimRightBlanks(DataType));
  writer.WriteText(TrimRightBlanks(CreatorID));
  writer.WriteNumber(num_fields_);
  writer.EndLine();
  if (num_fields_ > 0) {
    for (int i = 1; i <= num_fields_; ++i) {
      writer.WriteText(TrimBlanks(FieldNames(i)));
      writer.WriteNumber(FieldTypes(i));
    }
    writer.EndLine();
  }
  try {
    writer.Save(Filename, write);
  } catch (const QmError& error) {
    RaiseNamingFile(error, "definition file", Filename);
  }
  IsChanged = false;
}

std::string DefinitionFileFor(const std::string& data_filename) {
  return FolderOf(data_filename) + BaseNameOf(data_filename) + ".xdf";
}

}  // namespace quillmate
