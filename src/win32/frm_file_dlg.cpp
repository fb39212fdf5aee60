/*
 * Runs the file picker as a modal dialog, in which a choice flows from drive to folder to file
 * list. Load binds and fills the lists in that order, and Handle passes later changes down the
 * same way. Filename and OK are set only when a highlighted file is confirmed.
 */
#include "win32/frm_file_dlg.h"

#include "util/file_names.h"
#include "util/platform/wide_text_windows.h"
#include "win32/control_ids.h"

namespace quillmate {

void frmFileDlg::Show(HWND owner) {
  OK = false;
  ShowModal(IDD_FILE_DLG, owner, *this);
}

void frmFileDlg::Load(HWND dialog) {
  ShowTitle(dialog, Title);
  ShowText(dialog, ID_LBLPROMPT, Title + ":");
  // The 0 ends the list for BoldFont::Apply.
  static constexpr int kBold[] = {ID_LBLPROMPT, 0};
  bold_.Apply(dialog, kBold);
  Drive1_.Attach(::GetDlgItem(dialog, ID_DRIVE1));
  Dir1_.Attach(::GetDlgItem(dialog, ID_DIR1));
  File1_.Attach(::GetDlgItem(dialog, ID_FILE1));
  // Each step may fail on a missing folder or drive; the list concerned stays empty.
  const std::wstring path = ToWide(Path);
  Drive1_.SetDriveOf(path);
  Dir1_.SetPath(path);
  // The pattern must be set before the folder: SetFolder filters with it while reading, and
  // SetPattern alone does not refill the list.
  File1_.SetPattern(ToWide(Pattern));
  File1_.SetFolder(Dir1_.Path());
}

void frmFileDlg::ChooseDrive() {
  // The file list is read again only when the folder really changed; otherwise the drive list
  // returns to the drive of the folder still open.
  if (Dir1_.SetPath(DriveCurrentFolder(Drive1_.Drive()))) {
    File1_.SetFolder(Dir1_.Path());
  } else {
    Drive1_.SetDriveOf(Dir1_.Path());
  }
}

void frmFileDlg::OpenFolder() {
  if (Dir1_.OpenHighlighted()) File1_.SetFolder(Dir1_.Path());
}

void frmFileDlg::ConfirmFile(HWND dialog) {
  // With no file highlighted, OK is still false from Show, so the dialog ends as if cancelled.
  const std::wstring name = File1_.SelectedName();
  if (!name.empty()) {
    Filename = JoinPath(FromWide(Dir1_.Path()), FromWide(name));
    OK = true;
  }
  ::EndDialog(dialog, OK ? IDOK : IDCANCEL);
}

INT_PTR frmFileDlg::Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    Load(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  const int event = HIWORD(wparam);
  if (id == ID_DRIVE1 && event == CBN_SELCHANGE) {
    ChooseDrive();
  } else if (id == ID_DIR1 && event == LBN_DBLCLK) {
    OpenFolder();
  } else if ((id == ID_FILE1 && event == LBN_DBLCLK) || (id == ID_CMDOK && event == BN_CLICKED)) {
    // A double-click on a file does the same as the OK button.
    ConfirmFile(dialog);
  } else if (id == IDOK) {
    // Enter opens the highlighted folder in the folder list; neither button answers it.
    if (::GetDlgCtrlID(::GetFocus()) == ID_DIR1) OpenFolder();
  } else if (id == ID_CMDCANCEL || id == IDCANCEL) {
    ::EndDialog(dialog, IDCANCEL);
  } else {
    return FALSE;
  }
  return TRUE;
}

}  // namespace quillmate
