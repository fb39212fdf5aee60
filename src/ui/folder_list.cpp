/*
 * Lists the current folder's ancestors, the folder itself in bold and its sub-folders, as flat
 * items indented by a stored depth. Opening goes through SetPath, which checks the folder, stores
 * its native path, rebuilds the rows in Refresh and emits PathChanged if the path differs. Each
 * row carries its full path as data, so opening one does not depend on the visible name.
 */
#include "ui/folder_list.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace quillmate {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;

// Shifts each item right by its depth in the folder tree.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(option.rect.left() + Indent(option, index));
    QStyledItemDelegate::paint(painter, shifted, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += Indent(option, index);
    return size;
  }

 private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Two average characters per level: at depth 3 with 7 pixels a character, 3 * 7 * 2 = 42
    // pixels.
    return index.data(kDepthRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
  }
};

QString Native(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(path));
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new IndentDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::OpenItem);
}

bool FolderList::SetPath(const QString& folder) {
  if (folder.isEmpty()) return false;
  const QFileInfo info(folder);
  if (!info.exists() || !info.isDir()) return false;
  const QString opened = Native(info.absoluteFilePath());
  // Compared before path_ is overwritten; opening the same folder again re-reads it but emits
  // nothing.
  const bool changed = opened != path_;
  path_ = opened;
  Refresh();
  if (changed) emit PathChanged(path_);
  return true;
}

void FolderList::Refresh() {
  clear();
  if (path_.isEmpty()) return;
  const QFileIconProvider icons;
  const QIcon folder_icon = icons.icon(QFileIconProvider::Folder);

  // The chain from the root down to the current folder.
  QStringList chain;
  // cdUp() climbs until it fails at the root, and prepending puts the root first: /, /srv,
  // /srv/data.
  QDir walker(QDir::fromNativeSeparators(path_));
  chain.prepend(walker.absolutePath());
  while (walker.cdUp()) chain.prepend(walker.absolutePath());

  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const QString& step : chain) {
    // fileName() is empty for a root, so a root shows its path instead.
    const QString name = QDir(step).isRoot() ? Native(step) : QFileInfo(step).fileName();
    auto* item = new QListWidgetItem(folder_icon, name, this);
    item->setData(kPathRole, Native(step));
    item->setData(kDepthRole, depth++);
    current = item;
  }
  if (current != nullptr) {
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
  }

  const QDir here(QDir::fromNativeSeparators(path_));
  const QFileInfoList children = here.entryInfoList(
      QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  for (const QFileInfo& child : children) {
    auto* item = new QListWidgetItem(folder_icon, child.fileName(), this);
    item->setData(kPathRole, Native(child.absoluteFilePath()));
    // depth was already raised past the current folder: for /srv/data the chain used 0 to 2, so
    // the children get 3.
    item->setData(kDepthRole, depth);
  }
  if (current != nullptr) {
    setCurrentItem(current);
    scrollToItem(current);
  }
}

void FolderList::OpenItem(QListWidgetItem* item) {
  // Refresh clears the list and deletes item, so nothing may touch it after SetPath; its path is
  // handed over as a separate string.
  if (item == nullptr) return;
  // A folder that vanished or cannot be opened leaves the list where it was.
  if (!SetPath(item->data(kPathRole).toString())) Refresh();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  if (enter_opens_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter on the current folder's own row goes to the base class, as there is no other folder to
    // open.
    if (QListWidgetItem* item = currentItem();
        item != nullptr && item->data(kPathRole).toString() != path_) {
      OpenItem(item);
      event->accept();
      return;
    }
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace quillmate
