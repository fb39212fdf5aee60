// How the command line program asks the C library's allocator to keep the memory a
// conversion frees, for the next record's buffers, instead of handing it back to the
// system at once.
#pragma once

namespace quillmate {

// An import writes a picture file per record and an export reads one: each takes buffers
// of a hundred KiB or more and frees them again. By default the allocator gives such memory
// back to the system as soon as it is freed, and takes it again for the next picture, which
// costs a page fault per 4 KiB touched, on some virtual machines more than the picture's
// own work. After this call freed memory is kept for reuse up to 64 MiB, and blocks up to
// 512 KiB come from the reused heap. Does nothing where the C library has no such setting.
void KeepFreedMemoryForReuse();

}  // namespace quillmate
