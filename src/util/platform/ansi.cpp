/*
 * Serves the program's text conversions from one process-wide code page, chosen at first use and
 * kept until replaced. Each conversion takes its own copy through Current and works on that.
 * SetAnsiCodePage replaces the choice or clears it, and after a clear the next use reads
 * DUVODUVO_CODEPAGE again.
 */
#include "util/platform/ansi.h"

#include <iostream>
#include <mutex>
#include <optional>

#include "util/error.h"
#include "util/platform/code_page.h"
#include "util/platform/environment.h"

namespace quillmate {
namespace {

struct CodePageState {
  std::mutex mutex;
  std::optional<CodePage> page;
};

CodePageState& State() {
  static CodePageState state;
  return state;
}

CodePage FromEnvironment() {
  const auto name = EnvironmentValue("DUVODUVO_CODEPAGE");
  if (name) {
    try {
      return CodePage::Named(*name);
    } catch (const QmError&) {
      std::cerr << "DUVODUVO_CODEPAGE: unknown code page '" << *name << "', using "
                << CodePage::System().Name() << "\n";
    }
  }
  return CodePage::System();
}

CodePage Current() {
  auto& state = State();
  // The lock covers the first choice and the copying; the conversion then runs outside it, on the
  // caller's copy.
  std::lock_guard lock(state.mutex);
  if (!state.page) state.page = FromEnvironment();
  return *state.page;
}

}  // namespace

CodePage CodePageFromEnvironment() {
  return FromEnvironment();
}

std::string ToAnsi(std::string_view utf8) {
  return Current().ToAnsi(utf8);
}

std::string ToAnsiFitting(std::string_view utf8, std::size_t max_bytes) {
  return Current().ToAnsiFitting(utf8, max_bytes);
}

std::string FromAnsi(std::string_view ansi_bytes) {
  return Current().FromAnsi(ansi_bytes);
}

std::string AnsiCodePageName() {
  return Current().Name();
}

void SetAnsiCodePage(const std::string& name) {
  std::optional<CodePage> page;
  // Named raises on an unknown name before the shared state is touched, so the earlier choice
  // stays in force.
  if (!name.empty()) page = CodePage::Named(name);
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.page = std::move(page);
}

}  // namespace quillmate
