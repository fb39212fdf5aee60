// Picture files: loading BMP, PNG, JPEG, GIF, TGA and PNM pictures, saving 24-bit Windows
// bitmaps and PNG files.
#pragma once

#include <string>
#include <string_view>

#include "util/picture.h"

namespace quillmate {

class FileWriteStep;

// Raised when a file's bytes are not a picture the program can read (the classic
// "Invalid picture").
inline constexpr int kInvalidPictureError = 481;

// Loads a picture file. Error 53 when the file does not exist, 75 when it cannot be read,
// kInvalidPictureError, naming the file, when it is no readable picture or is larger than
// kMaxPicturePixels. Transparent pixels are laid over white.
PicturePtr LoadPictureFile(const std::string& path);
// The same for a file's bytes already in memory; `name` names the file in error messages.
PicturePtr DecodePictureFile(std::string_view bytes, const std::string& name);

// The picture as a 24-bit bottom-up Windows bitmap (BITMAPINFOHEADER, rows padded to four
// bytes).
std::string EncodeBmp24(const Picture& pic);
// Writes EncodeBmp24(pic) to `path` through `write`, replacing any file there; the old file
// stays intact when the write fails (error 75).
void SavePictureFile(const std::string& path, const Picture& pic, FileWriteStep& write);
// The picture as a 24-bit PNG file.
std::string EncodePng24(const Picture& pic);
// Writes EncodePng24(pic) to `path` as SavePictureFile writes its bitmap.
void SavePngFile(const std::string& path, const Picture& pic, FileWriteStep& write);

}  // namespace quillmate
