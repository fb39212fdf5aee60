// The folder picker: the folder list, its path, the drive list and "New Folder...". The
// caller sets Path and DialogTitle, shows it modal, and reads OK and Path.
#pragma once

#include <QDialog>
#include <string>

#include "util/platform/user_interface.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillmate {

class DriveList;
class FolderList;

class frmBrowseFolder : public QDialog {
  Q_OBJECT

 public:
  // The new-folder prompt and its failure box go to `ui`.
  explicit frmBrowseFolder(UserInterface& ui, QWidget* parent = nullptr);

  std::string Path;
  std::string DialogTitle;
  bool OK = false;

  // Fills the controls from Path and DialogTitle; runs once, when first shown.
  void Load();
  void CreateFolder();
  void ConfirmFolder();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseDrive(const QString& root);

  UserInterface& ui_;
  QLabel* Label1_;
  QLineEdit* txtPath_;
  FolderList* dirFolders_;
  DriveList* dlbDrives_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
  QPushButton* cmdCreate_;
  bool loaded_ = false;
};

}  // namespace quillmate
