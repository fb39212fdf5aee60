// The About box: a banner, the program's name and its version.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillmate {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  // Sets the caption and the version line; runs once, when first shown.
  void Load();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* Image1_;
  QLabel* Label2_;
  QLabel* lblVersion_;
  QPushButton* cmdOK_;
  bool loaded_ = false;
};

}  // namespace quillmate
