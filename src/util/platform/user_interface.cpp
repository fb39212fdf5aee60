/*
 * Supplies the answers of a user interface with nobody at it: each message goes to standard error,
 * and the reply is computed from the button set without waiting. Both console calls pass the title
 * through ShownTitle and the text through ConsoleLines before printing.
 */
#include "util/platform/user_interface.h"

#include <iostream>

namespace quillmate {
namespace {

// A CR or CR LF breaks the line; on a console that is a plain newline.
std::string ConsoleLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // Skips the LF of a CR LF pair so that it gives one line break, not two: "a\r\nb" becomes
      // "a\nb". A lone LF passes through unchanged.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string ShownTitle(const std::string& title) {
  return title.empty() ? std::string(kAppTitle) : title;
}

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

MsgResult ConsoleUserInterface::MessageBox(const std::string& text, MsgIcon, MsgButtons buttons,
                                           const std::string& title) {
  std::cerr << ShownTitle(title) << ": " << ConsoleLines(text) << std::endl;
  return UnattendedAnswer(buttons);
}

std::string ConsoleUserInterface::Prompt(const std::string& prompt, const std::string& title) {
  std::cerr << ShownTitle(title) << ": " << ConsoleLines(prompt) << std::endl;
  return std::string();
}

}  // namespace quillmate
