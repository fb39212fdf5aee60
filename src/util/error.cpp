/*
 * Creates and throws the numbered errors, and turns whatever exception is in flight back into a
 * number and a text. Both forms of Raise throw a QmError, whose number and description
 * DescribeCurrentException hands on unchanged.
 */
#include "util/error.h"

#include <exception>
#include <new>
#include <utility>

namespace quillmate {

// The base class is initialised before the members, so it copies the description while the text is
// still there to be moved.
QmError::QmError(int number, std::string description, std::string source)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

std::string ClassicDescription(int number) {
  switch (number) {
    case err::kInvalidCall:
      return "Invalid procedure call or argument";
    case err::kOverflow:
      return "Overflow";
    case err::kSubscript:
      return "Subscript out of range";
    case err::kTypeMismatch:
      return "Type mismatch";
    case err::kFileNotFound:
      return "File not found";
    case err::kInputPastEnd:
      return "Input past end of file";
    case err::kPathFileAccess:
      return "Path/File access error";
    case err::kKeyExists:
      return "This key is already associated with an element of this collection";
    default:
      return "Application-defined or object-defined error";
  }
}

void Raise(int number) {
  throw QmError(number, ClassicDescription(number));
}

void Raise(int number, std::string description, std::string source) {
  throw QmError(number, std::move(description), std::move(source));
}

CaughtError DescribeCurrentException() {
  try {
    // Rethrowing lets the handlers sort the exception by type; with none being handled, this would
    // end the process. QmError must come before std::exception, its base, or its number would be
    // lost.
    throw;
  } catch (const QmError& error) {
    return {error.Number(), error.Description()};
  } catch (const std::bad_alloc&) {
    return {7, "Out of memory"};
  } catch (const std::exception& error) {
    return {51, std::string("Internal error: ") + error.what()};
  } catch (...) {
    return {51, "Internal error"};
  }
}

}  // namespace quillmate
