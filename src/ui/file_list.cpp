#include "ui/file_list.h"

#include <QDir>
#include <QFileSystemModel>

namespace quillmate {

FileList::FileList(QWidget* parent) : QListView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  model_->setNameFilterDisables(false);  // hide, not grey out, what does not match
  model_->setReadOnly(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    if (QDir(loaded) == QDir(folder_)) emit FolderLoaded();
  });
}

bool FileList::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !QDir(folder).exists()) return false;
  folder_ = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
  // The model is attached with the first folder, so that the list never shows the model's
  // top level (all drives) instead of a folder.
  if (model() != model_) setModel(model_);
  clearSelection();
  setRootIndex(model_->setRootPath(QDir::fromNativeSeparators(folder_)));
  return true;
}

void FileList::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  model_->setNameFilters(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

QString FileList::SelectedName() const {
  if (model() != model_) return {};
  const QModelIndexList chosen = selectionModel()->selectedIndexes();
  if (chosen.isEmpty()) return {};
  return model_->fileName(chosen.first());
}

bool FileList::SelectName(const QString& name) {
  if (model() != model_) return false;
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
  if (model() != model_) return names;
  const QModelIndex root = rootIndex();
  for (int row = 0; row < model_->rowCount(root); ++row) {
    names << model_->fileName(model_->index(row, 0, root));
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

}  // namespace quillmate
