// A check run on PNG bytes before stb_image sees them: stb_image 2.27 grows its buffer to
// the length an image data chunk (IDAT) announces before it reads the chunk, so a file of
// a few bytes can make it ask for a gigabyte.
#pragma once

#include <string_view>

namespace quillmate {

// True when the bytes begin with the PNG signature and an IDAT chunk announces more data
// bytes than the file holds after the chunk's header.
bool PngDataChunkLongerThanFile(std::string_view bytes);

}  // namespace quillmate
