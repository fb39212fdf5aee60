/*
 * Runs each picker as a modal dialog on the stack: inputs are set before exec(), as the folder
 * dialog loads them when first shown, and results are read after it closes.
 */
#include "ui/dialog_pickers.h"

#include "ui/frm_browse_folder.h"
#include "ui/frm_file_dlg.h"

namespace quillmate {

PickResult DialogPickers::PickFile(const std::string& Title, const std::string& Path,
                                   const std::string& Pattern) {
  frmFileDlg picker(owner_);
  picker.Title = Title;
  picker.Path = Path;
  picker.Pattern = Pattern;
  picker.exec();
  return {picker.OK, picker.Filename};
}

PickResult DialogPickers::PickFolder(const std::string& DialogTitle, const std::string& Path) {
  frmBrowseFolder picker(ui_, owner_);
  picker.DialogTitle = DialogTitle;
  picker.Path = Path;
  picker.exec();
  return {picker.OK, picker.Path};
}

}  // namespace quillmate
