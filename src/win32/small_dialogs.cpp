/*
 * Shows two modal dialogs, a field list and an About box, each run by a small struct on the stack
 * of the function that opens it. ShowModal is given that struct, whose Handle fills the controls
 * on WM_INITDIALOG and ends the dialog when Closes says so.
 */
#include "win32/small_dialogs.h"

#include <string>

#include "form/field_list_lines.h"
#include "form/version_text.h"
#include "util/platform/user_interface.h"
#include "win32/control_ids.h"
#include "win32/dialog_support.h"

namespace quillmate {
namespace {

// Either dialog closes on OK, Enter and Escape.
bool Closes(UINT message, WPARAM wparam) {
  if (message != WM_COMMAND) return false;
  const int id = LOWORD(wparam);
  return id == ID_CMDOK || id == IDOK || id == IDCANCEL;
}

struct frmFields {
  // A reference, not a copy: the caller's definition must outlive the dialog.
  const qmXDF& XDF;

  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
      // List box tab stops count quarters of the average character width, so 24 is 6 characters
      // and 130 is 32.5.
      const HWND list = ::GetDlgItem(dialog, ID_LSTFIELDS);
      // The name column starts after the number, the type column after the longest name.
      const int stops[] = {24, 130};
      ::SendMessageW(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
      for (const std::string& line : FieldListLines(XDF)) {
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ControlText(line).c_str()));
      }
      return TRUE;
    }
    if (!Closes(message, wparam)) return FALSE;
    ::EndDialog(dialog, IDOK);
    return TRUE;
  }
};

struct frmAbout {
  // Kept in the struct rather than in Handle so that it lasts until the dialog has closed.
  BoldFont bold;

  INT_PTR Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
      ShowTitle(dialog, std::string("About ") + kAppTitle);
      ShowText(dialog, ID_LBLVERSION, VersionText());
      static constexpr int kBold[] = {ID_LABEL2, 0};
      bold.Apply(dialog, kBold);
      return TRUE;
    }
    if (!Closes(message, wparam)) return FALSE;
    ::EndDialog(dialog, IDOK);
    return TRUE;
  }
};

}  // namespace

void ShowFieldList(HWND owner, const qmXDF& xdf) {
  frmFields fields{xdf};
  ShowModal(IDD_FIELDS, owner, fields);
}

void ShowAboutBox(HWND owner) {
  frmAbout about;
  ShowModal(IDD_ABOUT, owner, about);
}

}  // namespace quillmate
