// The drive list of the pickers: drives on Windows, mounted volumes elsewhere.
#pragma once

#include <QComboBox>
#include <QString>

namespace quillmate {

// The root folder of the drive or volume holding `path`; empty when there is none.
QString DriveOf(const QString& path);

class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // Re-reads the drives.
  void Refresh();
  // The chosen drive's root folder.
  QString Drive() const;
  // Selects the drive holding `path`; false (and nothing changes) when there is none.
  bool SetDriveOf(const QString& path);

 signals:
  // The user chose a drive.
  void DriveChosen(const QString& root);
};

}  // namespace quillmate
