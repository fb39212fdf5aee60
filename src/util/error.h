// The program's one error channel: a numbered error with a description and a source.
#pragma once

#include <stdexcept>
#include <string>

namespace quillmate {

// Error numbers in use, with the classic meanings.
namespace err {
inline constexpr int kInvalidCall = 5;      // invalid argument, or a name or key not found
inline constexpr int kOverflow = 6;         // a counter or conversion out of range
inline constexpr int kSubscript = 9;        // a position out of range
inline constexpr int kTypeMismatch = 13;    // a value that cannot be converted
inline constexpr int kFileNotFound = 53;    // no such file
inline constexpr int kInputPastEnd = 62;    // a file ended before the values it should hold
inline constexpr int kPathFileAccess = 75;  // a file or folder that cannot be opened or written
inline constexpr int kKeyExists = 457;      // a key already in a keyed list
}  // namespace err

inline constexpr const char* kDefaultErrorSource = "DUVODuvo";

class QmError : public std::runtime_error {
 public:
  QmError(int number, std::string description, std::string source = kDefaultErrorSource);

  int Number() const { return number_; }
  const std::string& Description() const { return description_; }
  const std::string& Source() const { return source_; }

 private:
  int number_;
  std::string description_;
  std::string source_;
};

// The classic wording of a numbered error ("Overflow", "Type mismatch" ...).
std::string ClassicDescription(int number);

// Raises the numbered error with its classic description.
[[noreturn]] void Raise(int number);
// Raises the numbered error with a description of the caller's.
[[noreturn]] void Raise(int number, std::string description,
                        std::string source = kDefaultErrorSource);

// The number and description of the error being handled, the one way every front end
// turns a failure into words (call inside a catch block): our numbered errors as they are,
// running out of memory as error 7 "Out of memory", anything else as error 51 "Internal
// error".
struct CaughtError {
  int number;
  std::string description;
  // "Description (number)", as the runs' error boxes show it.
  std::string NumberedText() const { return description + " (" + std::to_string(number) + ")"; }
};
CaughtError DescribeCurrentException();

}  // namespace quillmate
