/*
 * Sends boxes and prompts to the console object and writes each loss as one line on standard
 * error; for strict runs, the same two loss calls raise an error instead.
 */
#include "app/front_end.h"

#include <iostream>

#include "util/error.h"

namespace quillmate {

MsgResult ConsoleFrontEnd::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                      const std::string& title) {
  return console_.MessageBox(text, icon, buttons, title);
}

std::string ConsoleFrontEnd::Prompt(const std::string& prompt, const std::string& title) {
  return console_.Prompt(prompt, title);
}

void ConsoleFrontEnd::Damage(const ReadDamage& damage) {
  std::cerr << "duvoduvo: " << damage.description
            << (damage.record_skipped ? " (record left out)" : "") << "\n";
}

void ConsoleFrontEnd::NotCarried(const std::string& message) {
  std::cerr << "duvoduvo: " << message << "\n";
}

// Raises without forwarding, so the wrapped front end is not told; the description travels in the
// error's text.
void LossFails::Damage(const ReadDamage& damage) {
  Raise(err::kInvalidCall, "--strict: " + damage.description);
}

void LossFails::NotCarried(const std::string& message) {
  Raise(err::kInvalidCall, "--strict: " + message);
}

}  // namespace quillmate
