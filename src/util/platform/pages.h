// Memory pages made ahead of the writes that would fault them in one at a time.
#pragma once

#include <cstddef>

namespace quillmate {

// Asks the system to make the whole pages inside [data, data + size) now, in one call, for
// memory about to be filled. On some virtual machines each first write to a page costs
// more than the bytes written to it; made together, the pages cost one call. Does nothing
// where the system has no such call, or for a range holding no whole page.
void MakePagesNow(void* data, std::size_t size) noexcept;

}  // namespace quillmate
