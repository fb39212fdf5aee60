// The file picker's file list: the files of one folder whose names match a pattern (letter
// case ignored), read through Qt's file-system model. Its selection is the highlighted file
// name, without folder.
#pragma once

#include <QListView>
#include <QString>

class QFileSystemModel;

namespace quillmate {

class FileList : public QListView {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  QString Folder() const { return folder_; }
  // Shows `folder`; false (and nothing changes) when it is not an existing folder.
  bool SetFolder(const QString& folder);
  QString Pattern() const { return pattern_; }
  // One or more patterns separated by ';' such as "*.pdb".
  void SetPattern(const QString& pattern);
  // The highlighted file's name, or empty text.
  QString SelectedName() const;
  // Highlights the file of that name; false when the list does not (yet) hold it.
  bool SelectName(const QString& name);
  // The names the list shows now (the model reads folders in the background).
  QStringList Names() const;

 signals:
  // The model has finished reading the folder shown.
  void FolderLoaded();

 private:
  QFileSystemModel* NewModel();

  QFileSystemModel* model_ = nullptr;
  QString folder_;
  QString pattern_;
};

}  // namespace quillmate
