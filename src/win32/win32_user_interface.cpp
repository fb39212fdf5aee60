/*
 * Provides message boxes, a text prompt, the wait cursor and event pumping on top of Win32. Style
 * turns the two enum arguments of MessageBox into flags, and Answer turns the pressed button back
 * into a result. waiting_ is shared: SetWaitCursor counts it, MessageBox sets it to 0 while its
 * box is open, and Waiting reports whether it is above 0.
 */
#include "win32/win32_user_interface.h"

#include "win32/control_ids.h"
#include "win32/dialog_support.h"

namespace quillmate {
namespace {

UINT Style(MsgIcon icon, MsgButtons buttons) {
  UINT style = MB_SETFOREGROUND;
  switch (icon) {
    case MsgIcon::kInformation:
      style |= MB_ICONINFORMATION;
      break;
    case MsgIcon::kQuestion:
      style |= MB_ICONQUESTION;
      break;
    case MsgIcon::kStop:
      style |= MB_ICONSTOP;
      break;
    case MsgIcon::kNone:
      break;
  }
  switch (buttons) {
    case MsgButtons::kOk:
      return style | MB_OK;
    case MsgButtons::kYesNo:
      return style | MB_YESNO;
    case MsgButtons::kYesNoCancel:
      return style | MB_YESNOCANCEL;
  }
  return style;
}

MsgResult Answer(int pressed, MsgButtons buttons) {
  switch (pressed) {
    case IDOK:
      return MsgResult::kOk;
    case IDYES:
      return MsgResult::kYes;
    case IDNO:
      return MsgResult::kNo;
    case IDCANCEL:
      return MsgResult::kCancel;
    default:
      // MessageBoxW returns 0 when it cannot show the box; the answer then depends on the buttons
      // alone.
      return UnattendedAnswer(buttons);
  }
}

// The prompt dialog: its text and title in, the answer out.
struct PromptDialog {
  std::string prompt;
  std::string title;
  std::string answer;

  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
      case WM_INITDIALOG:
        ShowTitle(dialog, ShownTitle(title));
        ShowText(dialog, ID_PROMPTTEXT, prompt);
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
          answer = TextOf(::GetDlgItem(dialog, ID_PROMPTVALUE));
          ::EndDialog(dialog, IDOK);
          return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        }
        break;
      default:
        break;
    }
    return FALSE;
  }
};

}  // namespace

HWND Win32UserInterface::Owner() const {
  // GetActiveWindow sees only this thread's windows, so a box opened over an active modal dialog
  // is owned by that dialog. With none active, the main window is the owner.
  const HWND active = ::GetActiveWindow();
  return active != nullptr ? active : main_;
}

MsgResult Win32UserInterface::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                         const std::string& title) {
  // A box shows the ordinary arrow even while a run shows the wait cursor.
  const int waiting = waiting_;
  waiting_ = 0;
  const int pressed = ::MessageBoxW(Owner(), ControlText(text).c_str(),
                                    ControlText(ShownTitle(title)).c_str(), Style(icon, buttons));
  waiting_ = waiting;
  return Answer(pressed, buttons);
}

std::string Win32UserInterface::Prompt(const std::string& prompt, const std::string& title) {
  PromptDialog dialog{prompt, title, {}};
  const INT_PTR result = ShowModal(IDD_PROMPT, Owner(), dialog);
  // Cancel and OK on an empty entry both give an empty string, so the caller cannot tell them
  // apart.
  return result == IDOK ? dialog.answer : std::string();
}

void Win32UserInterface::SetWaitCursor(bool waiting) {
  // Calls nest: true, true, false leaves the count at 1 and the wait cursor on. A surplus false
  // stops at 0.
  waiting_ += waiting ? 1 : -1;
  if (waiting_ < 0) waiting_ = 0;
  ::SetCursor(::LoadCursorW(nullptr, Waiting() ? IDC_WAIT : IDC_ARROW));
}

void Win32UserInterface::ProcessPendingEvents() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the main loop, which ends on it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    // main_ is tested again for each message because one dispatched earlier may have destroyed the
    // window and cleared it.
    if (main_ != nullptr && ::IsDialogMessageW(main_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace quillmate
