// The file and folder pickers on a temporary folder.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ui/file_list.h"
#include "ui/folder_list.h"
#include "ui/frm_browse_folder.h"
#include "ui/frm_file_dlg.h"
#include "ui_test_support.h"

using namespace quillmate;
using namespace quillmate::testing;

namespace {

// Drives the file and folder pickers with simulated mouse and key events on a real temporary
// folder, then checks what they report back. A fresh folder tree and scripted front end are built
// before each test function and data row, and dropped afterwards. A test fills the picker's input
// fields, shows it without blocking, finds child widgets by object name, and reads OK with
// Filename or Path from the object, which outlives its window. Waits for file names go through the
// QTRY macros, which keep the event loop running until the list has caught up.
QListWidgetItem* ItemNamed(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

// The item is scrolled into view first, because the centre of a row outside the visible area would
// not be a point the viewport can receive a click on. The centre is taken once, before the first
// click, so both events land on the same spot.
void DoubleClick(QListWidget* list, QListWidgetItem* item) {
  list->scrollToItem(item);
  // visualItemRect() answers in viewport coordinates, which is why the events go to the viewport
  // and not to the list itself.
  const QPoint centre = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void SingleClick(QListWidget* list, QListWidgetItem* item) {
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace

class PickersTest : public QObject {
  Q_OBJECT

 private:
  // Owns the folder on disk: destroying the QTemporaryDir removes the whole tree, so nothing a
  // test creates reaches the next one.
  std::unique_ptr<QTemporaryDir> dir_;
  // Folder pickers are constructed with this object. They are locals of the test functions, so
  // they are gone before cleanup() resets it.
  std::unique_ptr<ScriptedFrontEnd> ui_;

  // The folder list and the path box report native separators, so expected folder paths pass
  // through here before they are compared.
  QString Native(const QString& path) { return QDir::toNativeSeparators(path); }
  // Only joins text, so the name may be nested ("Sub/inner.xdf") or stand for something that does
  // not exist ("nowhere").
  QString Sub(const char* name) { return QDir(dir_->path()).filePath(QString::fromLatin1(name)); }

  // The fields are set before show(), so the picker opens with them in place. show() returns at
  // once, which lets the test send events and inspect the picker afterwards.
  std::unique_ptr<frmFileDlg> FilePicker(const std::string& path, const char* pattern) {
    auto picker = std::make_unique<frmFileDlg>();
    picker->Title = "Select XDF File";
    picker->Path = path;
    picker->Pattern = pattern;
    picker->show();
    return picker;
  }

 private slots:
  // A failed QVERIFY here leaves init() early, and Qt Test then skips the test function instead of
  // running it on half a tree.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QDir root(dir_->path());
    QVERIFY(root.mkdir(QStringLiteral("Sub")));
    QVERIFY(root.mkdir(QStringLiteral("Other")));
    // The folders have to exist by now, since one file goes into Sub. With "*.xdf" the top folder
    // should list two of its three files: c.txt does not match, and inner.xdf lies one level down.
    for (const char* name : {"a.xdf", "B.XDF", "c.txt", "Sub/inner.xdf"}) {
      QVERIFY(WriteFile(Sub(name).toStdString(), "x"));
    }
    ui_ = std::make_unique<ScriptedFrontEnd>();
  }

  void cleanup() {
    ui_.reset();
    dir_.reset();
  }

  void filePickerShowsMatchingFiles() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    QCOMPARE(picker->windowTitle(), QStringLiteral("Select XDF File"));
    // The prompt is the title followed by a colon.
    QCOMPARE(Find<QLabel>(*picker, "lblPrompt")->text(), QStringLiteral("Select XDF File:"));
    auto* folders = Find<FolderList>(*picker, "Dir1");
    QCOMPARE(folders->Path(), Native(dir_->path()));
    auto* files = Find<FileList>(*picker, "File1");
    // The pattern ignores letter case, as file names on the desktop do.
    QTRY_COMPARE(files->Names(), (QStringList{QStringLiteral("a.xdf"), QStringLiteral("B.XDF")}));
    QVERIFY(!picker->OK);
    // Even where the system reports no volumes (a container), the root folder and the
    // drive of the folder the picker opened on are offered, and that drive is chosen.
    auto* drives = Find<QComboBox>(*picker, "Drive1");
    QVERIFY(drives->findData(QDir::rootPath()) >= 0);
    QVERIFY(drives->currentIndex() >= 0);
    QVERIFY(Native(dir_->path())
                .startsWith(QDir::toNativeSeparators(drives->currentData().toString())));
  }

  void confirmingAFileJoinsFolderAndName() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    auto* files = Find<FileList>(*picker, "File1");
    // The selection is retried until it succeeds, because the name may not have been read into the
    // list yet.
    QTRY_VERIFY(files->SelectName(QStringLiteral("B.XDF")));
    QTest::mouseClick(Find<QPushButton>(*picker, "cmdOK"), Qt::LeftButton);
    QVERIFY(picker->OK);
    // The expected name is used as Sub() builds it, without Native(), unlike the folder paths.
    QCOMPARE(picker->Filename, Sub("B.XDF").toStdString());
    QVERIFY(!picker->isVisible());
  }

  void okWithNothingSelectedEndsLikeCancel() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    // Waiting for both files first shows that the empty result comes from the missing selection
    // and not from a list that is still loading.
    QTRY_COMPARE(Find<FileList>(*picker, "File1")->Names().size(), 2);
    QTest::mouseClick(Find<QPushButton>(*picker, "cmdOK"), Qt::LeftButton);
    QVERIFY(!picker->OK);
    QVERIFY(picker->Filename.empty());
    QVERIFY(!picker->isVisible());
  }

  // A file is selected before Cancel is clicked, so OK stays false even when there was something
  // to return.
  void cancelLeavesOkFalse() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    auto* files = Find<FileList>(*picker, "File1");
    QTRY_VERIFY(files->SelectName(QStringLiteral("a.xdf")));
    QTest::mouseClick(Find<QPushButton>(*picker, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!picker->OK);
    QVERIFY(!picker->isVisible());
  }

  void doubleClickOpensFolderAndFileListFollows() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    auto* folders = Find<FolderList>(*picker, "Dir1");
    auto* files = Find<FileList>(*picker, "File1");
    QListWidgetItem* sub = ItemNamed(folders, QStringLiteral("Sub"));
    QVERIFY(sub != nullptr);
    SingleClick(folders, sub);
    QCOMPARE(folders->Path(), Native(dir_->path()));  // a single click only highlights
    // The item is looked up again, so the test does not depend on the earlier pointer having
    // survived the click.
    DoubleClick(folders, ItemNamed(folders, QStringLiteral("Sub")));
    QCOMPARE(folders->Path(), Native(Sub("Sub")));
    QTRY_COMPARE(files->Names(), QStringList{QStringLiteral("inner.xdf")});
    QTRY_VERIFY(files->SelectName(QStringLiteral("inner.xdf")));
    // An index has a usable rectangle only once the view has laid it out. Without this wait the
    // centre computed next could miss the row.
    QTRY_VERIFY(files->visualRect(files->currentIndex()).isValid());
    const QPoint inner = files->visualRect(files->currentIndex()).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, inner);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, inner);
    // The double click on the file confirmed the picker by itself; cmdOK was not touched.
    QVERIFY(picker->OK);
    QCOMPARE(picker->Filename, Sub("Sub/inner.xdf").toStdString());
  }

  void fileListShowsNoFoldersAfterGoingUp() {
    auto picker = FilePicker(Sub("Sub").toStdString(), "*.xdf");
    auto* folders = Find<FolderList>(*picker, "Dir1");
    auto* files = Find<FileList>(*picker, "File1");
    QTRY_COMPARE(files->Names(), QStringList{QStringLiteral("inner.xdf")});
    // The parent is listed under its own folder name, so the last component of the temporary path
    // finds it.
    DoubleClick(folders, ItemNamed(folders, QFileInfo(dir_->path()).fileName()));
    QCOMPARE(folders->Path(), Native(dir_->path()));
    QTRY_COMPARE(files->Names(), (QStringList{QStringLiteral("a.xdf"), QStringLiteral("B.XDF")}));
    // Still only files once the folder has been read completely.
    QTest::qWait(200);
    // QTRY_COMPARE stops at the first match and would miss entries added later, such as Sub or
    // Other. The pause followed by a plain comparison catches them.
    QCOMPARE(files->Names(), (QStringList{QStringLiteral("a.xdf"), QStringLiteral("B.XDF")}));
  }

  // A path that does not exist leaves both lists empty while the picker still opens, and OK then
  // has no file to confirm.
  void missingPathOpensAnyway() {
    auto picker = FilePicker(Sub("nowhere").toStdString(), "*.xdf");
    QVERIFY(picker->isVisible());
    QVERIFY(Find<FolderList>(*picker, "Dir1")->Path().isEmpty());
    QVERIFY(Find<FileList>(*picker, "File1")->Names().isEmpty());
    QTest::mouseClick(Find<QPushButton>(*picker, "cmdOK"), Qt::LeftButton);
    QVERIFY(!picker->OK);
  }

  void folderPickerCaption_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    // An empty DialogTitle falls back to the standard caption.
    QTest::newRow("empty") << QString() << QStringLiteral("Browse for Folder");
    QTest::newRow("given") << QStringLiteral("Change Source Folder")
                           << QStringLiteral("Change Source Folder");
  }

  void folderPickerCaption() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    frmBrowseFolder picker(*ui_);
    picker.DialogTitle = title.toStdString();
    picker.Path = dir_->path().toStdString();
    picker.show();
    QCOMPARE(picker.windowTitle(), caption);
    QCOMPARE(Find<QLabel>(picker, "Label1")->text(), QStringLiteral("Choose Folder :"));
    QCOMPARE(Find<QLineEdit>(picker, "txtPath")->text(), Native(dir_->path()));
    // The default button is the one a Qt dialog presses for Enter when the focused widget leaves
    // the key alone.
    QVERIFY(Find<QPushButton>(picker, "cmdOK")->isDefault());
    QCOMPARE(Find<QPushButton>(picker, "cmdCreate")->text(), QStringLiteral("New Folder..."));
  }

  // Path is both the starting folder and the result. A single click on Other only highlights it,
  // so OK hands back the folder that is open.
  void folderPickerReturnsOpenedNotHighlightedFolder() {
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    auto* folders = Find<FolderList>(picker, "dirFolders");
    SingleClick(folders, ItemNamed(folders, QStringLiteral("Other")));
    QTest::mouseClick(Find<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
    QVERIFY(picker.OK);
    QCOMPARE(QString::fromStdString(picker.Path), Native(dir_->path()));
  }

  // The key goes to the folder list while Other is highlighted. Here Enter confirms the open
  // folder, whereas in the file picker the same key opens the highlighted one.
  void enterInFolderPickerIsOk() {
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    auto* folders = Find<FolderList>(picker, "dirFolders");
    SingleClick(folders, ItemNamed(folders, QStringLiteral("Other")));
    QTest::keyClick(folders, Qt::Key_Return);
    QVERIFY(picker.OK);
    QVERIFY(!picker.isVisible());
    QCOMPARE(QString::fromStdString(picker.Path), Native(dir_->path()));
  }

  // Enter on the folder list navigates and must not confirm, so the picker has to remain visible.
  void enterInFilePickerOpensHighlightedFolder() {
    auto picker = FilePicker(dir_->path().toStdString(), "*.xdf");
    auto* folders = Find<FolderList>(*picker, "Dir1");
    SingleClick(folders, ItemNamed(folders, QStringLiteral("Sub")));
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(folders->Path(), Native(Sub("Sub")));
    QVERIFY(picker->isVisible());
  }

  // The path box follows each folder opened by double click, down into Other and back to its
  // parent. Cancel then leaves OK false although folders were opened.
  void folderPickerFollowsOpenedFolder() {
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    auto* folders = Find<FolderList>(picker, "dirFolders");
    DoubleClick(folders, ItemNamed(folders, QStringLiteral("Other")));
    QCOMPARE(Find<QLineEdit>(picker, "txtPath")->text(), Native(Sub("Other")));
    // Its parent is listed above it and opens the same way.
    QListWidgetItem* parent = ItemNamed(folders, QFileInfo(dir_->path()).fileName());
    QVERIFY(parent != nullptr);
    DoubleClick(folders, parent);
    QCOMPARE(folders->Path(), Native(dir_->path()));
    QTest::mouseClick(Find<QPushButton>(picker, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!picker.OK);
  }

  void newFolderIsOpenedAndReturned() {
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    // The answer is queued before the click, because the click itself runs the prompt and
    // continues with whatever it returns.
    ui_->prompt_answers.push_back("Made");
    QTest::mouseClick(Find<QPushButton>(picker, "cmdCreate"), Qt::LeftButton);
    QCOMPARE(ui_->prompts.size(), size_t{1});
    QCOMPARE(ui_->prompts[0], "Create folder under " + Native(dir_->path()).toStdString());
    QVERIFY(ui_->messages.empty());
    QVERIFY(QFileInfo(Sub("Made")).isDir());
    // The new folder is opened straight away, so OK returns it without further navigation.
    QCOMPARE(Find<QLineEdit>(picker, "txtPath")->text(), Native(Sub("Made")));
    QTest::mouseClick(Find<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
    QVERIFY(picker.OK);
    QCOMPARE(QString::fromStdString(picker.Path), Native(Sub("Made")));
  }

  // The Qt front end also returns an empty string for a rejected prompt, so this covers cancelling
  // too: no message, no new folder, same path.
  void newFolderWithEmptyNameDoesNothing() {
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    // The listing includes "." and ".." besides Sub and Other, which does not matter because only
    // the counts before and after are compared.
    const int before = static_cast<int>(QDir(dir_->path()).entryList(QDir::Dirs).size());
    ui_->prompt_answers.push_back("");
    QTest::mouseClick(Find<QPushButton>(picker, "cmdCreate"), Qt::LeftButton);
    QVERIFY(ui_->messages.empty());
    QCOMPARE(static_cast<int>(QDir(dir_->path()).entryList(QDir::Dirs).size()), before);
    QCOMPARE(Find<QLineEdit>(picker, "txtPath")->text(), Native(dir_->path()));
  }

  void newFolderFailures_data() {
    QTest::addColumn<QString>("name");
    // init() has already made Sub, so creating it again fails. In the other row "missing" does not
    // exist, and the picker does not create intermediate folders.
    QTest::newRow("exists already") << QStringLiteral("Sub");
    QTest::newRow("parent missing") << QStringLiteral("missing/child");
  }

  void newFolderFailures() {
    QFETCH(QString, name);
    frmBrowseFolder picker(*ui_);
    picker.Path = dir_->path().toStdString();
    picker.show();
    ui_->prompt_answers.push_back(name.toStdString());
    QTest::mouseClick(Find<QPushButton>(picker, "cmdCreate"), Qt::LeftButton);
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].title, std::string("New Folder Failed"));
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kInformation);
    QVERIFY(!ui_->messages[0].text.empty());
    // After a failure the picker stays on the folder it had open.
    QCOMPARE(Find<QLineEdit>(picker, "txtPath")->text(), Native(dir_->path()));
  }
};

// Creates the QApplication that the widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PickersTest)
#include "pickers_test.moc"
