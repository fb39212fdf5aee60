// Systems without a call to make pages ahead: they fault in as they are written.
#include "util/platform/pages.h"

namespace quillmate {

void MakePagesNow(void*, std::size_t) noexcept {}

}  // namespace quillmate
