// The front end for tests: records every call and answers from queues (the console's
// unattended answers when they are empty).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/front_end.h"

namespace quillmate {

class ScriptedFrontEnd : public FrontEnd {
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
  void Status(const std::string& line) override { status_lines.push_back(line); }
  void Progress(std::int64_t done, std::int64_t) override { progress.push_back(done); }
  void Damage(const ReadDamage& damage) override { damage_told.push_back(damage); }
  void NotCarried(const std::string& message) override { not_carried.push_back(message); }

  std::deque<MsgResult> answers;
  std::deque<std::string> prompt_answers;
  std::vector<Message> messages;
  std::vector<std::string> prompts;
  std::vector<bool> cursor_changes;
  int pending_event_calls = 0;
  std::vector<std::string> status_lines;
  std::vector<std::int64_t> progress;
  std::vector<ReadDamage> damage_told;
  std::vector<std::string> not_carried;
};

}  // namespace quillmate
