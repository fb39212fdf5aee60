#include "util/platform/user_interface.h"

#include <iostream>

namespace quillmate {
namespace {

const std::string& ShownTitle(const std::string& title, std::string& storage) {
  if (!title.empty()) return title;
  storage = kAppTitle;
  return storage;
}

// A CR or CR LF breaks the line; on a console that is a plain newline.
std::string ConsoleLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// What a box answers when nobody is there to press a button: the safe choice.
MsgResult UnattendedAnswer(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kYesNo:
      return MsgResult::kNo;
    case MsgButtons::kYesNoCancel:
      return MsgResult::kCancel;
    case MsgButtons::kOk:
      break;
  }
  return MsgResult::kOk;
}

ConsoleUserInterface& ConsoleUi() {
  static ConsoleUserInterface console;
  return console;
}

UserInterface* g_current = nullptr;

}  // namespace

MsgResult ConsoleUserInterface::MessageBox(const std::string& text, MsgIcon, MsgButtons buttons,
                                           const std::string& title) {
  std::string storage;
  std::cerr << ShownTitle(title, storage) << ": " << ConsoleLines(text) << std::endl;
  return UnattendedAnswer(buttons);
}

std::string ConsoleUserInterface::Prompt(const std::string& prompt, const std::string& title) {
  std::string storage;
  std::cerr << ShownTitle(title, storage) << ": " << ConsoleLines(prompt) << std::endl;
  return std::string();
}

MsgResult ScriptedUserInterface::MessageBox(const std::string& text, MsgIcon icon,
                                            MsgButtons buttons, const std::string& title) {
  std::string storage;
  messages.push_back({text, icon, buttons, ShownTitle(title, storage)});
  if (answers.empty()) return UnattendedAnswer(buttons);
  const MsgResult answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string ScriptedUserInterface::Prompt(const std::string& prompt, const std::string&) {
  prompts.push_back(prompt);
  if (prompt_answers.empty()) return std::string();
  std::string answer = std::move(prompt_answers.front());
  prompt_answers.pop_front();
  return answer;
}

void ScriptedUserInterface::SetWaitCursor(bool waiting) {
  cursor_changes.push_back(waiting);
}

UserInterface& Ui() {
  return g_current != nullptr ? *g_current : ConsoleUi();
}

void SetUi(UserInterface* ui) {
  g_current = ui;
}

ScopedUi::ScopedUi(UserInterface& ui) : previous_(g_current) {
  g_current = &ui;
}

ScopedUi::~ScopedUi() {
  g_current = previous_;
}

}  // namespace quillmate
