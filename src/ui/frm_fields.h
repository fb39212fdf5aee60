// The field list of the open definition: number, name and type of each field.
#pragma once

#include <QDialog>

#include "format/qm_xdf.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace quillmate {

class frmFields : public QDialog {
  Q_OBJECT

 public:
  explicit frmFields(QWidget* parent = nullptr);

  // The definition whose fields are listed; set before the window is shown.
  const qmXDF* XDF = nullptr;  // not owned; the caller keeps it while the window is open

  // Fills the list; runs once, when first shown.
  void Load();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* Label1_;
  QListWidget* lstFields_;
  QPushButton* cmdOK_;
  bool loaded_ = false;
};

}  // namespace quillmate
