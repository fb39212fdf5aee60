/*
 * Lets the user pick one file through linked drive, folder and file lists. A drive choice goes to
 * the folder list, whose PathChanged signal in turn moves the file list, so the three follow each
 * other in one direction. Load copies the caller's strings into the controls at the first showing,
 * and ConfirmFile writes the answer back into Filename and OK before it closes the dialog.
 */
#include "ui/frm_file_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list.h"
#include "ui/twips.h"
#include "util/file_names.h"

namespace quillmate {

frmFileDlg::frmFileDlg(QWidget* parent)
    : QDialog(parent),
      Drive1_(new DriveList(this)),
      Dir1_(new FolderList(this)),
      lblPrompt_(new QLabel(this)),
      File1_(new FileList(this)),
      cmdOK_(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName(QStringLiteral("frmFileDlg"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Drive1_->setObjectName(QStringLiteral("Drive1"));
  Dir1_->setObjectName(QStringLiteral("Dir1"));
  lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
  File1_->setObjectName(QStringLiteral("File1"));
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

  QFont bold = lblPrompt_->font();
  bold.setBold(true);
  lblPrompt_->setFont(bold);
  // Neither button answers Enter.
  cmdOK_->setAutoDefault(false);
  cmdCancel_->setAutoDefault(false);

  Dir1_->setMinimumSize(TwipsX(this, 3135), TwipsY(this, 3700));
  File1_->setMinimumSize(TwipsX(this, 3255), TwipsY(this, 3300));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Drive1_, 0, 0);
  grid->addWidget(lblPrompt_, 0, 1);
  // The folder list spans two rows, beside both the file list and the buttons.
  grid->addWidget(Dir1_, 1, 0, 2, 1);
  grid->addWidget(File1_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  grid->addLayout(buttons, 2, 1);
  grid->setRowStretch(1, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Sized now, so that showing it centres it on its owner.
  adjustSize();

  connect(Drive1_, &DriveList::DriveChosen, this, &frmFileDlg::ChooseDrive);
  connect(Dir1_, &FolderList::PathChanged, this,
          [this](const QString& path) { File1_->SetFolder(path); });
  connect(File1_, &QAbstractItemView::doubleClicked, this, [this] { ConfirmFile(); });
  connect(cmdOK_, &QPushButton::clicked, this, [this] { ConfirmFile(); });
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFileDlg::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

// Title, Path and Pattern must be set before the first showing; later changes to them are not read
// again.
void frmFileDlg::Load() {
  if (loaded_) return;
  loaded_ = true;
  const QString title = QString::fromStdString(Title);
  const QString path = QString::fromStdString(Path);
  setWindowTitle(title);
  lblPrompt_->setText(title + QLatin1Char(':'));
  // Each step may fail on a missing folder or drive; the control concerned stays as it was.
  Drive1_->SetDriveOf(path);
  Dir1_->SetPath(path);
  File1_->SetPattern(QString::fromStdString(Pattern));
  // Given directly, so that the file list does not depend on the folder list reporting a change.
  File1_->SetFolder(path);
  OK = false;
}

// When the folder list refuses the new root, it still shows the old folder, so the drive list is
// turned back to that folder's drive and the two agree again.
void frmFileDlg::ChooseDrive(const QString& root) {
  if (!Dir1_->SetPath(root)) Drive1_->SetDriveOf(Dir1_->Path());
}

// Without a selected name, Filename ends up empty and OK is left alone; with the false that Load
// stored, the dialog is then rejected. With a name, Filename becomes the full path in the folder
// now shown.
void frmFileDlg::ConfirmFile() {
  Filename = File1_->SelectedName().toStdString();
  if (!Filename.empty()) {
    Filename = JoinPath(Dir1_->Path().toStdString(), Filename);
    OK = true;
  }
  if (OK) {
    accept();
  } else {
    reject();
  }
}

}  // namespace quillmate
