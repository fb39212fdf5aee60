/*
 * Lets the user pick a folder from a drive list and a folder list, with a button for making new
 * ones. Load copies Path into the controls at first show; from then on the folder list holds the
 * choice, and its PathChanged signal updates the text box. Only ConfirmFolder writes Path and sets
 * OK, so after a cancel Path is still what the caller gave.
 */
#include "ui/frm_browse_folder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "form/new_folder.h"
#include "ui/drive_list.h"
#include "ui/folder_list.h"
#include "ui/twips.h"
#include "util/platform/user_interface.h"

namespace quillmate {
frmBrowseFolder::frmBrowseFolder(UserInterface& ui, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      Label1_(new QLabel(QStringLiteral("Choose Folder :"), this)),
      txtPath_(new QLineEdit(this)),
      dirFolders_(new FolderList(this)),
      dlbDrives_(new DriveList(this)),
      cmdOK_(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      cmdCreate_(new QPushButton(QStringLiteral("New Folder..."), this)) {
  setObjectName(QStringLiteral("frmBrowseFolder"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Label1_->setObjectName(QStringLiteral("Label1"));
  txtPath_->setObjectName(QStringLiteral("txtPath"));
  dirFolders_->setObjectName(QStringLiteral("dirFolders"));
  dlbDrives_->setObjectName(QStringLiteral("dlbDrives"));
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCreate_->setObjectName(QStringLiteral("cmdCreate"));

  txtPath_->setReadOnly(true);
  // OK answers Enter; Esc closes the dialog as Cancel does.
  cmdOK_->setDefault(true);
  // Otherwise the folder list would consume Enter whenever a folder other than the current one is
  // highlighted, and OK would not get it.
  dirFolders_->SetEnterOpens(false);
  // A focused auto-default button takes Enter in place of the default one; switching that off
  // leaves Enter to OK.
  cmdCancel_->setAutoDefault(false);
  cmdCreate_->setAutoDefault(false);

  txtPath_->setMinimumWidth(TwipsX(this, 3675));
  dirFolders_->setMinimumSize(TwipsX(this, 3675), TwipsY(this, 2565));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1_, 0, 0);
  grid->addWidget(txtPath_, 1, 0);
  grid->addWidget(dirFolders_, 2, 0);
  grid->addWidget(dlbDrives_, 3, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  buttons->addSpacing(TwipsY(this, 165));
  buttons->addWidget(cmdCreate_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1, 3, 1);
  grid->setRowStretch(2, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // Sized now, so that showing it centres it on its owner.
  adjustSize();

  connect(dlbDrives_, &DriveList::DriveChosen, this, &frmBrowseFolder::ChooseDrive);
  connect(dirFolders_, &FolderList::PathChanged, txtPath_, &QLineEdit::setText);
  connect(cmdOK_, &QPushButton::clicked, this, &frmBrowseFolder::ConfirmFolder);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdCreate_, &QPushButton::clicked, this, &frmBrowseFolder::CreateFolder);
}

void frmBrowseFolder::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

void frmBrowseFolder::Load() {
  if (loaded_) return;
  loaded_ = true;
  OK = false;
  const QString path = QString::fromStdString(Path);
  dlbDrives_->SetDriveOf(path);
  // If Path is no existing folder this fails and the folder list stays empty; the text box is then
  // set to empty text, not to the unusable path.
  dirFolders_->SetPath(path);
  txtPath_->setText(dirFolders_->Path());
  setWindowTitle(DialogTitle.empty() ? QStringLiteral("Browse for Folder")
                                     : QString::fromStdString(DialogTitle));
}

void frmBrowseFolder::ChooseDrive(const QString& root) {
  // A drive that cannot be opened leaves the folder list as it was, so the drive list returns to
  // that folder's drive. This does not loop: activated, which raises DriveChosen, fires on user
  // choice and not on setCurrentIndex.
  if (!dirFolders_->SetPath(root)) dlbDrives_->SetDriveOf(dirFolders_->Path());
}

void frmBrowseFolder::ConfirmFolder() {
  Path = dirFolders_->Path().toStdString();
  OK = true;
  accept();
}

void frmBrowseFolder::CreateFolder() {
  const std::string folder = AskAndCreateFolder(dirFolders_->Path().toStdString(), ui_);
  if (folder.empty()) return;
  dirFolders_->SetPath(QString::fromStdString(folder));
  // SetPath refreshes by itself when it succeeds; this call re-reads the disk after a failure too.
  dirFolders_->Refresh();
  txtPath_->setText(dirFolders_->Path());
}

}  // namespace quillmate
