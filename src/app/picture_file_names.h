// Names of the picture files an import writes beside its text data file.
#pragma once

#include <string>
#include <string_view>

#include "util/file_names.h"

namespace quillmate {

// `name` with every character that cannot stand in a file name replaced by "_": NUL and
// other control characters, the path separators, and in the Windows style also <>:"|?*.
// A field name from a database thus never cuts a file name short or chooses a folder.
std::string FileNameSafe(std::string_view name, PathStyle style = kNativePathStyle);

// The picture file for record `record_number` (1-based) and field `field_name`:
// "<base name of the data file>-<field name>-<five digits>.bmp", in the data file's
// folder; just the file name (the current folder) when the data file has no folder.
std::string PictureFilePath(std::string_view data_filename, std::string_view field_name,
                            int record_number, PathStyle style = kNativePathStyle);

}  // namespace quillmate
