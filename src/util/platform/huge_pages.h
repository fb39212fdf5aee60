// Backing the heap with transparent huge pages.
#pragma once

namespace quillmate {

// A large database becomes hundreds of thousands of small heap objects, and on first touch
// every fresh 4 KiB page costs a page fault; with 2 MiB pages a conversion spends far less
// time in the kernel. glibc does this when its tunable glibc.malloc.hugetlb is set, which
// it reads only at process start, so on Linux this starts the program once more with the
// tunable added to GLIBC_TUNABLES (keeping any tunables already there). It returns, and the
// program goes on as it is, when the tunable is already set, when QM_NO_HUGE_PAGES is set,
// or when the new start fails. Elsewhere it does nothing.
void RestartWithHugePages(char** argv);

}  // namespace quillmate
