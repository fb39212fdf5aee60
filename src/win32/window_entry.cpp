// The window program on Windows: a GUI-subsystem program, so starting it from Explorer shows
// no console. `duvoduvo.exe` without arguments starts it too.
#include <windows.h>
// windows.h comes first.
#include <commctrl.h>
#include <shellapi.h>

#include "util/platform/wide_text_windows.h"
#include "util/settings.h"
#include "win32/qlmt_form.h"
#include "win32/win32_user_interface.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  quillmate::Win32UserInterface ui;
  // The window program's settings, read once and passed to the conversions it runs.
  quillmate::QLMTForm form(quillmate::Settings::FromEnvironment(), ui);
  if (!form.Create(show)) return 1;

  // A .pdb or .xdf dropped on the program's icon arrives as its one argument.
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (args != nullptr) {
    if (count == 2) form.OpenFile(quillmate::FromWide(args[1]));
    ::LocalFree(args);
  }

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form.Window() != nullptr && ::IsDialogMessageW(form.Window(), &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
