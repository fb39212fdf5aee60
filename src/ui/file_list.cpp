/*
 * Shows the matching files of one folder through a QFileSystemModel that reads in the background.
 * SetFolder installs a new model and FolderLoaded tells when its rows are there; until then
 * SelectName and Names see only what has arrived. Before the first successful SetFolder there is
 * no model, so queries find nothing and a pattern is merely kept for NewModel.
 */
#include "ui/file_list.h"

#include <QDir>
#include <QFileSystemModel>
#include <QItemSelectionModel>

namespace quillmate {

FileList::FileList(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QFileSystemModel* FileList::NewModel() {
  auto* model = new QFileSystemModel(this);
  model->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  model->setNameFilterDisables(false);  // hide, not grey out, what does not match
  // An empty pattern gives an empty filter list, which lets every file name through.
  model->setNameFilters(pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  model->setReadOnly(true);
  connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // Compared as QDir because folder_ has native separators; loads of other directories are not
    // reported.
    if (QDir(loaded) == QDir(folder_)) emit FolderLoaded();
  });
  return model;
}

bool FileList::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir(folder).exists()) return false;
  folder_ = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
  // A fresh model for every folder: a model keeps showing the folders on the way to any
  // folder it showed before, even though its filter takes files only.
  QFileSystemModel* old = model_;
  model_ = NewModel();
  const QModelIndex root = model_->setRootPath(QDir::fromNativeSeparators(folder_));
  // setModel gives the view a new selection model without deleting the old one, so the old one is
  // kept here and deleted, with its model, once the view uses neither.
  QItemSelectionModel* old_selection = selectionModel();
  setModel(model_);
  setRootIndex(root);
  delete old_selection;
  delete old;
  return true;
}

void FileList::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  if (model_ != nullptr)
    model_->setNameFilters(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

QString FileList::SelectedName() const {
  if (model_ == nullptr) return {};
  const QModelIndexList chosen = selectionModel()->selectedIndexes();
  if (chosen.isEmpty()) return {};
  return model_->fileName(chosen.first());
}

bool FileList::SelectName(const QString& name) {
  if (model_ == nullptr) return false;
  const QModelIndex root = rootIndex();
  for (int row = 0; row < model_->rowCount(root); ++row) {
    const QModelIndex index = model_->index(row, 0, root);
    if (model_->fileName(index) == name) {
      setCurrentIndex(index);
      selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
      return true;
    }
  }
  return false;
}

QStringList FileList::Names() const {
  QStringList names;
  if (model_ == nullptr) return names;
  const QModelIndex root = rootIndex();
  for (int row = 0; row < model_->rowCount(root); ++row) {
    names << model_->fileName(model_->index(row, 0, root));
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

}  // namespace quillmate
