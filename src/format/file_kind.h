// What a file holds, told from its first bytes, for the files the program is given by name:
// a definition or a database named in place of the other, a picture, an empty file. A wrong
// file is then refused with its real cause instead of the error its misreading would give
// (a picture read as a definition names a database of no name).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillmate {

// kDocument: another known kind of file (PDF, ZIP); kBinary: bytes of no kind known here.
enum class FileKind { kEmpty, kPalmDatabase, kPicture, kDocument, kText, kBinary };

struct FileKindGuess {
  FileKind kind = FileKind::kBinary;
  std::string description;  // "a PNG picture", "a Palm database", "an empty file" ...
};

FileKindGuess GuessFileKind(std::span<const std::uint8_t> bytes);

// Why `bytes` cannot be a definition file (empty, a database, a picture, a document), or
// nothing. `path` names the
// file in the reason.
std::optional<std::string> NotADefinition(std::span<const std::uint8_t> bytes,
                                          const std::string& path);
// Why `bytes` cannot be a Palm database: a picture, a document, or text of a header's
// length or more; or nothing (other bytes, an empty file and a short one are left to the
// reader, which names the damaged place).
std::optional<std::string> NotADatabase(std::span<const std::uint8_t> bytes,
                                        const std::string& path);

}  // namespace quillmate
