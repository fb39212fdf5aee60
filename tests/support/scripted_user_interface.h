// The user-interface service for tests: records every call and answers from queues (the
// console's unattended answers when they are empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "util/platform/user_interface.h"

namespace quillmate {

class ScriptedUserInterface : public UserInterface {
 public:
  struct Message {
    std::string text;
    MsgIcon icon;
    MsgButtons buttons;
    std::string title;  // as shown: the application title when none was given
  };
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string Prompt(const std::string& prompt, const std::string& title) override;
  void SetWaitCursor(bool waiting) override;
  void ProcessPendingEvents() override { ++pending_event_calls; }

  std::deque<MsgResult> answers;
  std::deque<std::string> prompt_answers;
  std::vector<Message> messages;
  std::vector<std::string> prompts;
  std::vector<bool> cursor_changes;
  int pending_event_calls = 0;
};

}  // namespace quillmate
