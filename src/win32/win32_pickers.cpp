/*
 * Each pick fills in the fields of a fresh dialog object, shows it over owner_ and reads the
 * outcome back from that object once Show has returned.
 */
#include "win32/win32_pickers.h"

#include "win32/frm_browse_folder.h"
#include "win32/frm_file_dlg.h"

namespace quillmate {

PickResult Win32Pickers::PickFile(const std::string& Title, const std::string& Path,
                                  const std::string& Pattern) {
  frmFileDlg dialog;
  dialog.Title = Title;
  dialog.Path = Path;
  dialog.Pattern = Pattern;
  dialog.Show(owner_);
  return {dialog.OK, dialog.Filename};
}

PickResult Win32Pickers::PickFolder(const std::string& DialogTitle, const std::string& Path) {
  frmBrowseFolder dialog(ui_);
  dialog.DialogTitle = DialogTitle;
  dialog.Path = Path;
  dialog.Show(owner_);
  // Path goes in as the caller's folder and comes out as the result.
  return {dialog.OK, dialog.Path};
}

}  // namespace quillmate
