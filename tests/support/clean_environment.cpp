// Linked into every test program: the caller's DUVODUVO_* settings (code page, date and
// time patterns) are removed before any test runs, so results never depend on the shell
// the tests were started from. A test that wants a setting sets it itself.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct CleanEnvironment {
  CleanEnvironment() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const char* text = *entry;
      if (std::strncmp(text, "DUVODUVO_", 9) != 0) continue;
      const char* equals = std::strchr(text, '=');
      names.emplace_back(text, equals != nullptr ? equals : text + std::strlen(text));
    }
    for (const std::string& name : names) ::unsetenv(name.c_str());
  }
};

const CleanEnvironment clean_environment;

}  // namespace
