#include "ui/drive_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

namespace quillmate {
namespace {

QString NativeFolder(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QStringList DriveRoots() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Files mounted on their own (containers bind-mount /etc/hosts and the like) are no
    // drives.
    if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir()) {
      roots << volume.rootPath();
    }
  }
  // A container or chroot may report no volumes at all; the root folder is always there.
  roots << QDir::rootPath();
  roots.removeDuplicates();
  roots.sort(Qt::CaseInsensitive);
  return roots;
}

}  // namespace

QString DriveOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QStorageInfo volume(path);
  if (volume.isValid()) return volume.rootPath();
  // No volume reported for it (a container or chroot): every folder is on the root's drive.
  return QDir::isAbsolutePath(path) ? QDir::rootPath() : QString();
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  Refresh();
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit DriveChosen(itemData(index).toString()); });
}

void DriveList::Refresh() {
  const QString chosen = Drive();
  clear();
  for (const QString& root : DriveRoots()) {
    const QStorageInfo volume(root);
    QString label = NativeFolder(root);
    const QString name = volume.displayName();
    if (!name.isEmpty() && name != root) label += QStringLiteral("  [") + name + QLatin1Char(']');
    addItem(label, root);
  }
  if (!chosen.isEmpty()) setCurrentIndex(findData(chosen));
}

QString DriveList::Drive() const {
  return currentData().toString();
}

bool DriveList::SetDriveOf(const QString& path) {
  const QString root = DriveOf(path);
  if (root.isEmpty()) return false;
  int index = findData(root);
  if (index < 0) {
    // A volume mounted after the list was read.
    addItem(NativeFolder(root), root);
    index = count() - 1;
  }
  setCurrentIndex(index);
  return true;
}

}  // namespace quillmate
