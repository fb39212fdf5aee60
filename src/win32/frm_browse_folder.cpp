/*
 * Runs the folder picker as a modal dialog. Load binds the two lists to their controls before
 * anything else uses them, and Handle turns the controls' notifications into steps on them. The
 * open folder lives in dirFolders_, and the path box is refreshed from it; Path changes only when
 * OK is clicked.
 */
#include "win32/frm_browse_folder.h"

#include "form/new_folder.h"
#include "util/platform/wide_text_windows.h"
#include "win32/control_ids.h"
#include "win32/dialog_support.h"

namespace quillmate {

void frmBrowseFolder::Show(HWND owner) {
  // Cleared before the dialog runs, so cancelling leaves it false even when the object was used
  // before.
  OK = false;
  ShowModal(IDD_BROWSE_FOLDER, owner, *this);
}

void frmBrowseFolder::Load(HWND dialog) {
  dirFolders_.Attach(::GetDlgItem(dialog, ID_DIRFOLDERS));
  dlbDrives_.Attach(::GetDlgItem(dialog, ID_DLBDRIVES));
  const std::wstring path = ToWide(Path);
  dlbDrives_.SetDriveOf(path);
  dirFolders_.SetPath(path);
  ShowPath(dialog);
  ShowTitle(dialog, DialogTitle.empty() ? std::string("Browse for Folder") : DialogTitle);
}

void frmBrowseFolder::ShowPath(HWND dialog) {
  ShowText(dialog, ID_TXTPATH, FromWide(dirFolders_.Path()));
}

void frmBrowseFolder::ChooseDrive(HWND dialog) {
  // A drive that cannot be opened, such as one without a disk, leaves the old folder open, so the
  // drive list is set back to match it.
  if (!dirFolders_.SetPath(DriveCurrentFolder(dlbDrives_.Drive())))
    dlbDrives_.SetDriveOf(dirFolders_.Path());
  ShowPath(dialog);
}

void frmBrowseFolder::CreateFolder(HWND dialog) {
  const std::string folder = AskAndCreateFolder(FromWide(dirFolders_.Path()), ui_);
  if (folder.empty()) return;
  // Opening the new folder also reads the folder list anew, so it appears highlighted below its
  // parents.
  dirFolders_.SetPath(ToWide(folder));
  ShowPath(dialog);
}

INT_PTR frmBrowseFolder::Handle(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    Load(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  const int event = HIWORD(wparam);
  if (id == ID_DLBDRIVES && event == CBN_SELCHANGE) {
    ChooseDrive(dialog);
  } else if (id == ID_DIRFOLDERS && event == LBN_DBLCLK) {
    if (dirFolders_.OpenHighlighted()) ShowPath(dialog);
  } else if (id == ID_CMDOK && event == BN_CLICKED) {
    Path = FromWide(dirFolders_.Path());
    // With no folder open the dialog still closes, but the caller sees no choice.
    OK = !Path.empty();
    ::EndDialog(dialog, IDOK);
  } else if (id == ID_CMDCREATE && event == BN_CLICKED) {
    CreateFolder(dialog);
  } else if (id == ID_CMDCANCEL || id == IDCANCEL) {
    ::EndDialog(dialog, IDCANCEL);
  } else {
    return FALSE;
  }
  return TRUE;
}

}  // namespace quillmate
