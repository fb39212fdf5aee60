/*
 * Records each call, then takes the next answer from the front of its queue, so a test queues
 * answers in the order the questions will come.
 */
#include "support/scripted_front_end.h"

#include <utility>

namespace quillmate {

MsgResult ScriptedFrontEnd::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                       const std::string& title) {
  // Recorded before an answer is chosen, so questions answered by default are listed too.
  messages.push_back({text, icon, buttons, ShownTitle(title)});
  if (answers.empty()) return UnattendedAnswer(buttons);
  const MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string ScriptedFrontEnd::Prompt(const std::string& prompt, const std::string&) {
  prompts.push_back(prompt);
  if (prompt_answers.empty()) return std::string();
  std::string answer = std::move(prompt_answers.front());
  prompt_answers.pop_front();
  return answer;
}

void ScriptedFrontEnd::SetWaitCursor(bool waiting) {
  cursor_changes.push_back(waiting);
}

}  // namespace quillmate
