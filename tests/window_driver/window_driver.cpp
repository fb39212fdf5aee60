// Drives the Win32 window as a person would, for scripts/test-windows.sh under Wine. Each
// argument is one step, its fields separated by '|'; the steps run in order and the driver
// exits 1 with a message at the first that fails (a wait gives up after 30 seconds):
//   window|TITLE        wait for a shown window with this title; later steps act on it
//   click|CONTROL       press a button (CONTROL: the Qt window's name such as cmdXdfSelect,
//                       or the caption)
//   open|CONTROL|ITEM   a list: double-click the item (blanks around it ignored); a drop-down
//                       list: choose it
//   type|CONTROL|TEXT   put TEXT in a text box
//   expect|CONTROL|TEXT wait until the control's text holds TEXT
//   state|CONTROL|WHAT  wait until the control is WHAT: enabled, disabled, checked, unchecked
//   answer|TEXT|BUTTON  wait for a message box whose text holds TEXT and press BUTTON (OK,
//                       Yes, No, Cancel); the box's text is printed
//   nobox               fail if a message box is shown now
//   gone|TITLE          wait until no shown window has this title
//   close               ask the current window to close
#include <windows.h>
// windows.h comes first.
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/control_ids.h"

namespace {

struct NamedControl {
  const wchar_t* name;
  int id;
};

constexpr NamedControl kControls[] = {
    {L"txtInstructions", ID_TXTINSTRUCTIONS},
    {L"txtXdfFilename", ID_TXTXDFFILENAME},
    {L"cmdXdfSelect", ID_CMDXDFSELECT},
    {L"LabDBName", ID_LABDBNAME},
    {L"LabCreatorID", ID_LABCREATORID},
    {L"LabType", ID_LABTYPE},
    {L"LabNumFields", ID_LABNUMFIELDS},
    {L"CmdViewFields", ID_CMDVIEWFIELDS},
    {L"OptImport", ID_OPTIMPORT},
    {L"chkCSV", ID_CHKCSV},
    {L"chkUtf8", ID_CHKUTF8},
    {L"OptExp", ID_OPTEXP},
    {L"lblSource", ID_LBLSOURCE},
    {L"txtInputFilename", ID_TXTINPUTFILENAME},
    {L"cmdInputSelect", ID_CMDINPUTSELECT},
    {L"lblDest", ID_LBLDEST},
    {L"txtDestFilename", ID_TXTDESTFILENAME},
    {L"cmdDestSelect", ID_CMDDESTSELECT},
    {L"TxtStatus", ID_TXTSTATUS},
    {L"cmdHelp", ID_CMDHELP},
    {L"cmdAbout", ID_CMDABOUT},
    {L"ComConvert", ID_COMCONVERT},
    {L"CmdEnd", ID_CMDEND},
    {L"Drive1", ID_DRIVE1},
    {L"Dir1", ID_DIR1},
    {L"lblPrompt", ID_LBLPROMPT},
    {L"File1", ID_FILE1},
    {L"cmdOK", ID_CMDOK},
    {L"cmdCancel", ID_CMDCANCEL},
    {L"txtPath", ID_TXTPATH},
    {L"dirFolders", ID_DIRFOLDERS},
    {L"dlbDrives", ID_DLBDRIVES},
    {L"cmdCreate", ID_CMDCREATE},
    {L"lstFields", ID_LSTFIELDS},
    {L"lblVersion", ID_LBLVERSION},
    {L"PromptValue", ID_PROMPTVALUE},
};

constexpr auto kPatience = std::chrono::seconds(30);

std::string Utf8(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), result.data(),
                        size, nullptr, nullptr);
  return result;
}

std::wstring TextOf(HWND window) {
  wchar_t text[4096] = L"";
  // WM_GETTEXT reaches controls of other processes, which GetWindowText does not.
  ::SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring Trimmed(std::wstring text) {
  while (!text.empty() && text.front() == L' ') text.erase(text.begin());
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

// Retries `found` until it gives a window or patience runs out.
HWND WaitFor(const std::function<HWND()>& found) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (const HWND window = found()) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

bool WaitUntil(const std::function<bool()>& holds) {
  return WaitFor([&holds] { return holds() ? ::GetDesktopWindow() : nullptr; }) != nullptr;
}

std::vector<HWND> ShownWindows() {
  std::vector<HWND> windows;
  ::EnumWindows(
      [](HWND window, LPARAM list) {
        if (::IsWindowVisible(window))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

HWND WindowTitled(const std::wstring& title) {
  for (const HWND window : ShownWindows()) {
    if (TextOf(window) == title) return window;
  }
  return nullptr;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  ::EnumChildWindows(
      parent,
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND Control(HWND window, const std::wstring& name) {
  for (const NamedControl& control : kControls) {
    if (name == control.name) return ::GetDlgItem(window, control.id);
  }
  for (const HWND child : Children(window)) {
    std::wstring caption = TextOf(child);
    std::erase(caption, L'&');
    if (caption == name) return child;
  }
  return nullptr;
}

// The text of a message box: its static texts (the icon's has none).
std::wstring BoxText(HWND box) {
  std::wstring text;
  for (const HWND child : Children(box)) {
    if (ClassOf(child) == L"Static") text += TextOf(child);
  }
  return text;
}

// A shown message box whose text holds `text`, or nullptr. A message box is the dialog
// with the standard buttons, which none of the window's own dialogs has.
HWND MessageBoxSaying(const std::wstring& text) {
  for (const HWND window : ShownWindows()) {
    if (ClassOf(window) != L"#32770") continue;
    const bool standard =
        ::GetDlgItem(window, IDOK) != nullptr || ::GetDlgItem(window, IDYES) != nullptr;
    if (standard && BoxText(window).find(text) != std::wstring::npos) return window;
  }
  return nullptr;
}

void Press(HWND control) {
  ::PostMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// The items of a list box or a drop-down list, blanks around each removed.
std::vector<std::wstring> Items(HWND list) {
  const bool combo = ClassOf(list) == L"ComboBox";
  const UINT count_message = combo ? CB_GETCOUNT : LB_GETCOUNT;
  const UINT length_message = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT text_message = combo ? CB_GETLBTEXT : LB_GETTEXT;
  std::vector<std::wstring> items;
  const auto count = static_cast<int>(::SendMessageW(list, count_message, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = ::SendMessageW(list, length_message, i, 0);
    if (length < 0) break;  // the list changed while it was read
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, text_message, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    items.push_back(Trimmed(text));
  }
  return items;
}

bool Open(HWND list, const std::wstring& item) {
  const bool combo = ClassOf(list) == L"ComboBox";
  const std::vector<std::wstring> items = Items(list);
  const auto found = std::find(items.begin(), items.end(), item);
  if (found == items.end()) return false;
  const auto index = static_cast<WPARAM>(found - items.begin());
  ::SendMessageW(list, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0);
  const WORD event = combo ? CBN_SELCHANGE : LBN_DBLCLK;
  // Sent, not posted: the list is read again before the next step looks at it.
  ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), event),
                 reinterpret_cast<LPARAM>(list));
  return true;
}

// What a list holds, for a step that did not find its item.
std::string Listing(HWND list) {
  std::string listing;
  for (const std::wstring& item : Items(list))
    listing += (listing.empty() ? "" : ", ") + Utf8(item);
  return "[" + listing + "]";
}

bool InState(HWND control, const std::wstring& what) {
  if (what == L"enabled") return ::IsWindowEnabled(control);
  if (what == L"disabled") return !::IsWindowEnabled(control);
  const auto ticked = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  return what == L"checked" ? ticked : !ticked;
}

int ButtonId(const std::wstring& name) {
  if (name == L"OK") return IDOK;
  if (name == L"Yes") return IDYES;
  if (name == L"No") return IDNO;
  return IDCANCEL;
}

std::vector<std::wstring> Fields(const std::wstring& step) {
  std::vector<std::wstring> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = step.find(L'|', start);
    fields.push_back(step.substr(start, bar - start));
    if (bar == std::wstring::npos) return fields;
    start = bar + 1;
  }
}

// Runs one step on the current window; an empty text when it worked, else what failed.
std::string Run(const std::vector<std::wstring>& step, HWND& current) {
  const std::wstring& verb = step[0];
  const auto field = [&step](std::size_t i) { return i < step.size() ? step[i] : std::wstring(); };
  if (verb == L"window") {
    current = WaitFor([&] { return WindowTitled(field(1)); });
    return current != nullptr ? "" : "no window titled " + Utf8(field(1));
  }
  if (verb == L"gone") {
    return WaitUntil([&] { return WindowTitled(field(1)) == nullptr; })
               ? ""
               : "still shown: " + Utf8(field(1));
  }
  if (verb == L"answer") {
    HWND box = WaitFor([&] { return MessageBoxSaying(field(1)); });
    if (box == nullptr) return "no message box saying " + Utf8(field(1));
    std::printf("   box: %s\n", Utf8(BoxText(box)).c_str());
    const HWND button = ::GetDlgItem(box, ButtonId(field(2)));
    if (button == nullptr) return "the box has no button " + Utf8(field(2));
    Press(button);
    return "";
  }
  if (verb == L"nobox") {
    const HWND box = MessageBoxSaying(L"");
    return box == nullptr ? "" : "a message box is shown: " + Utf8(BoxText(box));
  }
  if (current == nullptr) return "no window chosen for " + Utf8(verb);
  if (verb == L"close") {
    ::PostMessageW(current, WM_CLOSE, 0, 0);
    return "";
  }
  const HWND control = WaitFor([&] { return Control(current, field(1)); });
  if (control == nullptr) return "no control " + Utf8(field(1));
  if (verb == L"click") {
    if (!WaitUntil([&] { return ::IsWindowEnabled(control) != FALSE; })) {
      return Utf8(field(1)) + " stays disabled";
    }
    Press(control);
    return "";
  }
  if (verb == L"open") {
    return WaitUntil([&] { return Open(control, field(2)); })
               ? ""
               : Utf8(field(1)) + " holds no " + Utf8(field(2)) + ", only " + Listing(control);
  }
  if (verb == L"type") {
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field(2).c_str()));
    return TextOf(control) == field(2) ? "" : Utf8(field(1)) + " did not take the text";
  }
  if (verb == L"expect") {
    return WaitUntil([&] { return TextOf(control).find(field(2)) != std::wstring::npos; })
               ? ""
               : Utf8(field(1)) + " shows \"" + Utf8(TextOf(control)) + "\", not " + Utf8(field(2));
  }
  if (verb == L"state") {
    return WaitUntil([&] { return InState(control, field(2)); })
               ? ""
               : Utf8(field(1)) + " is not " + Utf8(field(2));
  }
  return "unknown step " + Utf8(verb);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  HWND current = nullptr;
  for (int i = 1; i < count; ++i) {
    const std::string failure = Run(Fields(args[i]), current);
    if (!failure.empty()) {
      std::fprintf(stderr, "window_driver: step %d (%s): %s\n", i, Utf8(args[i]).c_str(),
                   failure.c_str());
      return 1;
    }
  }
  return 0;
}
