/*
 * Runs the current executable again with the same arguments and one more setting in the
 * environment; the second run finds that setting and returns early, which keeps the restart from
 * repeating.
 */
#include "util/platform/huge_pages.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace quillmate {

void RestartWithHugePages([[maybe_unused]] char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
  constexpr const char* kTunable = "glibc.malloc.hugetlb";
  if (argv == nullptr || argv[0] == nullptr || std::getenv("QM_NO_HUGE_PAGES") != nullptr) return;
  const char* current = std::getenv("GLIBC_TUNABLES");
  // Any value counts, so a user's own "=0" is respected.
  if (current != nullptr && std::strstr(current, kTunable) != nullptr) return;
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string previous = current != nullptr ? current : "";
  // Tunables are joined by colons: "a=1" becomes "a=1:glibc.malloc.hugetlb=1".
  const std::string wanted = (previous.empty() ? std::string() : previous + ":") + kTunable + "=1";
  if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // The new start failed: go on in this process, with the environment as it was.
  if (current != nullptr) {
    setenv("GLIBC_TUNABLES", previous.c_str(), 1);
  } else {
    unsetenv("GLIBC_TUNABLES");
  }
#endif
}

}  // namespace quillmate
