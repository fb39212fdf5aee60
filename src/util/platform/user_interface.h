// The user-interface service: message boxes, a text prompt, the wait cursor and pending
// events. The command line uses the console version, the window the Qt version, tests a
// scripted one (tests/support); whoever needs one is given it.
#pragma once

#include <string>

namespace quillmate {

inline constexpr const char* kAppTitle = "DUVODuvoert";

enum class MsgIcon { kNone, kInformation, kQuestion, kStop };
enum class MsgButtons { kOk, kYesNo, kYesNoCancel };
enum class MsgResult { kOk, kYes, kNo, kCancel };

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A modal message; an empty title shows the application title. A CR (or CR LF) in the
  // text breaks the line.
  virtual MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                               const std::string& title) = 0;
  // A modal prompt with an empty default; empty text on Cancel.
  virtual std::string Prompt(const std::string& prompt, const std::string& title) = 0;
  virtual void SetWaitCursor(bool waiting) = 0;
  virtual void ProcessPendingEvents() = 0;
};

// Prints "title: text" to standard error and answers at once: OK, No for Yes/No, Cancel
// where offered; the prompt answers empty text.
class ConsoleUserInterface : public UserInterface {
 public:
  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                       const std::string& title) override;
  std::string Prompt(const std::string& prompt, const std::string& title) override;
  void SetWaitCursor(bool) override {}
  void ProcessPendingEvents() override {}
};

// The title a box shows: the application title when none is given.
std::string ShownTitle(const std::string& title);
// What a box answers when nobody is there to press a button: the safe choice (OK; No for
// Yes/No; Cancel where offered).
MsgResult UnattendedAnswer(MsgButtons buttons);

}  // namespace quillmate
