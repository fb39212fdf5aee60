// The pickers' folder list: the current folder with its parents above it and its
// sub-folders below, each indented by depth. A double-click opens a folder and makes it
// current; a single click only highlights it. Enter opens the highlighted folder too, unless
// the dialog's default button is to answer Enter.
#pragma once

#include <QListWidget>
#include <QString>

namespace quillmate {

class FolderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  // The folder last opened, in native form; empty until one is opened.
  QString Path() const { return path_; }
  // Opens `folder`; false (and nothing changes) when it is not an existing folder.
  bool SetPath(const QString& folder);
  // Re-reads the current folder from the disk.
  void Refresh();
  void SetEnterOpens(bool opens) { enter_opens_ = opens; }

 signals:
  void PathChanged(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenItem(QListWidgetItem* item);

  QString path_;
  bool enter_opens_ = true;
};

}  // namespace quillmate
