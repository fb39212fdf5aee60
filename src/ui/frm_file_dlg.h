// The file picker: drive list, folder list and a file list filtered by a pattern. The
// caller sets Title, Path and Pattern, shows it modal, and reads OK and Filename.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace quillmate {

class DriveList;
class FileList;
class FolderList;

class frmFileDlg : public QDialog {
  Q_OBJECT

 public:
  explicit frmFileDlg(QWidget* parent = nullptr);

  std::string Title;
  std::string Path;
  std::string Pattern;
  std::string Filename;
  bool OK = false;

  // Fills the controls from Title, Path and Pattern; runs once, when the dialog is first
  // shown.
  void Load();
  // The OK button and a double-click in the file list.
  void ConfirmFile();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ChooseDrive(const QString& root);

  DriveList* Drive1_;
  FolderList* Dir1_;
  QLabel* lblPrompt_;
  FileList* File1_;
  QPushButton* cmdOK_;
  QPushButton* cmdCancel_;
  bool loaded_ = false;
};

}  // namespace quillmate
