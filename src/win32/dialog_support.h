// Small helpers the Win32 window's dialogs share: the dialog procedure that forwards to an
// object, control texts in UTF-8, and a bold form of a dialog's font.
#pragma once

#include <windows.h>

#include <string>

namespace quillmate {

// The procedure of a dialog run by an object of type T: the object is the dialog's creation
// parameter and handles every message after WM_INITDIALOG through T::Handle.
template <typename T>
INT_PTR CALLBACK ForwardingDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
  auto* self = reinterpret_cast<T*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  return self != nullptr ? self->Handle(dialog, message, wparam, lparam) : FALSE;
}

// Runs the dialog of template `template_id` modal, owned by `owner`, with `handler` as its
// object; returns what the dialog ended with.
template <typename T>
INT_PTR ShowModal(int template_id, HWND owner, T& handler) {
  return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(template_id), owner,
                           ForwardingDialogProc<T>, reinterpret_cast<LPARAM>(&handler));
}

// Text of the core (UTF-8, possibly holding the NUL characters that pad four-character
// codes) as a control shows it: NULs left out, every line break a CR LF.
std::wstring ControlText(const std::string& text);

// The control's text in UTF-8.
std::string TextOf(HWND control);
// Sets the control's text when it differs (a read-only box keeps its scroll position).
void ShowText(HWND dialog, int id, const std::string& text);
void ShowTitle(HWND window, const std::string& text);

// A bold copy of the font a dialog's control uses, deleted with the object.
class BoldFont {
 public:
  BoldFont() = default;
  ~BoldFont();
  BoldFont(const BoldFont&) = delete;
  BoldFont& operator=(const BoldFont&) = delete;

  // Gives each control `ids` (ending in 0) the bold form of the dialog's font.
  void Apply(HWND dialog, const int* ids);
  // Drops the bold font, so the next Apply makes it anew from the dialog's font (which
  // Windows makes anew when the window moves to a monitor of another DPI).
  void Reset();

 private:
  HFONT font_ = nullptr;
};

}  // namespace quillmate
