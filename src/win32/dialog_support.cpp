/*
 * Moves text between the UTF-8 of the core and the wide text of Win32 controls, and lends controls
 * a bold font. Text bound for a window goes through ControlText first, so ShowText compares like
 * with like. BoldFont makes its font at the first Apply that can read the dialog's font and keeps
 * it until Reset or destruction.
 */
#include "win32/dialog_support.h"

#include <vector>

#include "util/platform/wide_text_windows.h"

namespace quillmate {

std::wstring ControlText(const std::string& text) {
  const std::wstring wide = ToWide(text);
  std::wstring shown;
  shown.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t c = wide[i];
    if (c == L'\0') continue;
    // A CR takes a following LF with it, so "a\r\nb" keeps one line break, while a lone CR or a
    // lone LF also becomes CR LF.
    if (c == L'\r') {
      shown += L"\r\n";
      if (i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
    } else if (c == L'\n') {
      shown += L"\r\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string TextOf(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  // One character more than the length, for the terminating NUL that Windows writes; an empty
  // control still gets a valid buffer.
  std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, text.data(), length + 1);
  return FromWide(text.data());
}

void ShowText(HWND dialog, int id, const std::string& text) {
  const HWND control = ::GetDlgItem(dialog, id);
  const std::wstring shown = ControlText(text);
  const int length = ::GetWindowTextLengthW(control);
  std::vector<wchar_t> current(static_cast<std::size_t>(length) + 1, L'\0');
  ::GetWindowTextW(control, current.data(), length + 1);
  if (shown != current.data()) ::SetWindowTextW(control, shown.c_str());
}

void ShowTitle(HWND window, const std::string& text) {
  ::SetWindowTextW(window, ControlText(text).c_str());
}

BoldFont::~BoldFont() {
  Reset();
}

void BoldFont::Reset() {
  if (font_ != nullptr) ::DeleteObject(font_);
  font_ = nullptr;
}

void BoldFont::Apply(HWND dialog, const int* ids) {
  if (font_ == nullptr) {
    const auto normal = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    // With no font to copy, the controls keep theirs and font_ stays null, so the next Apply tries
    // again.
    if (normal == nullptr || ::GetObjectW(normal, sizeof description, &description) == 0) return;
    description.lfWeight = FW_BOLD;
    font_ = ::CreateFontIndirectW(&description);
  }
  for (; *ids != 0; ++ids) {
    ::SendDlgItemMessageW(dialog, *ids, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
}

}  // namespace quillmate
