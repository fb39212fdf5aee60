// The Qt user-interface service, the manual launcher and the window road without a display.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/help_document.h"
#include "ui/qt_user_interface.h"
#include "ui/window_road.h"
#include "ui_test_support.h"

using namespace quillmate;
using namespace quillmate::testing;

namespace {

// Checks the Qt front end, the search for the manual, and the decision whether a window can be
// opened at all. Message boxes and prompts block their caller, so a test first registers a
// callback with OnModal, which acts on the open dialog, and then makes the call and checks its
// answer. The manual tests pass in their own opener and a scripted front end, so no viewer is
// started. The display tests change process-wide environment variables through a scope guard that
// puts the old values back.
void Press(QWidget* box, QMessageBox::StandardButton which) {
  auto* message = qobject_cast<QMessageBox*>(box);
  QVERIFY(message != nullptr);
  message->button(which)->click();
}

// Sets or clears an environment variable for the scope.
class EnvVar {
 public:
  // A null value clears the variable; any other value replaces it for the life of the object.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      // The text is copied because the pointer from getenv() may no longer be valid once the
      // variable is changed below.
      old_ = old;
    }
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  // A variable that was unset before is removed again, not left behind as an empty string.
  ~EnvVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive the guard.
  const char* name_;
  // Tells an unset variable from one set to an empty string, which old_ alone could not.
  bool had_ = false;
  std::string old_;
};

}  // namespace

class QtServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void messageText() {
    // A lone carriage return and a CR LF pair each become one line feed, so the pair does not turn
    // into two breaks.
    QCOMPARE(MessageBoxText("a\rb\r\nc"), QStringLiteral("a\nb\nc"));
    // An empty title is replaced by the program's own.
    QCOMPARE(MessageBoxTitle(""), QStringLiteral("DUVODuvoert"));
    QCOMPARE(MessageBoxTitle("New Folder Failed"), QStringLiteral("New Folder Failed"));
  }

  void messageBoxShowsAndAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("expected");
    // The enum values travel through the table as int and are cast back where they are used.
    QTest::newRow("ok") << int(MsgButtons::kOk) << int(QMessageBox::Ok) << int(MsgResult::kOk);
    QTest::newRow("yes") << int(MsgButtons::kYesNo) << int(QMessageBox::Yes)
                         << int(MsgResult::kYes);
    QTest::newRow("no") << int(MsgButtons::kYesNo) << int(QMessageBox::No) << int(MsgResult::kNo);
    QTest::newRow("cancel") << int(MsgButtons::kYesNoCancel) << int(QMessageBox::Cancel)
                            << int(MsgResult::kCancel);
  }

  void messageBoxShowsAndAnswers() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, expected);
    QtUserInterface ui;
    // The box can be examined only while the call is running, so the callback copies what it sees
    // for the checks afterwards.
    QString seen_text, seen_title;
    QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
    OnModal([&](QWidget* box) {
      auto* message = qobject_cast<QMessageBox*>(box);
      seen_text = message->text();
      seen_title = message->windowTitle();
      seen_icon = message->icon();
      Press(box, static_cast<QMessageBox::StandardButton>(press));
    });
    const MsgResult result =
        ui.MessageBox("The Database file was not found.\rFile: x.pdb", MsgIcon::kQuestion,
                      static_cast<MsgButtons>(buttons), "");
    QCOMPARE(int(result), expected);
    QCOMPARE(seen_text, QStringLiteral("The Database file was not found.\nFile: x.pdb"));
    QCOMPARE(seen_title, QStringLiteral("DUVODuvoert"));
    QCOMPARE(seen_icon, QMessageBox::Question);
  }

  // Escape has to count as Cancel and not as No, so that dismissing the question is never taken
  // for an answer to it.
  void escapeOnYesNoCancelIsCancel() {
    QtUserInterface ui;
    OnModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(ui.MessageBox("Re-save?", MsgIcon::kQuestion, MsgButtons::kYesNoCancel, "t"),
             MsgResult::kCancel);
  }

  void promptReturnsTextOrEmpty() {
    QtUserInterface ui;
    OnModal([](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>();
      edit->setText(QStringLiteral("New"));
      qobject_cast<QInputDialog*>(dialog)->accept();
    });
    QCOMPARE(ui.Prompt("Create folder under /tmp", "Create Folder"), std::string("New"));
    OnModal([](QWidget* dialog) {
      // Text is entered before rejecting, so the empty result shows that a cancelled prompt
      // discards what was typed.
      dialog->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
      qobject_cast<QInputDialog*>(dialog)->reject();
    });
    QCOMPARE(ui.Prompt("Create folder under /tmp", "Create Folder"), std::string());
  }

  // Qt keeps override cursors on a stack, and each restore removes one entry. The front end
  // therefore has to pair its own calls.
  void waitCursorIsBalanced() {
    QtUserInterface ui;
    ui.SetWaitCursor(true);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.SetWaitCursor(false);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    ui.SetWaitCursor(false);  // one too many restores nothing of anybody else's
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void manualPlaces_data() {
    QTest::addColumn<QString>("program_folder");
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("installed");
    // The second place is found by replacing the last folder with share/doc/duvoduvo: /usr/bin
    // leads to /usr/share/doc/duvoduvo.
    QTest::newRow("installed program") << "/usr/bin"
                                       << "/usr/bin/DUVODuvo.pdf"
                                       << "/usr/share/doc/duvoduvo/DUVODuvo.pdf";
    // The trailing separator is ignored; otherwise the last component would be empty and the step
    // up would end in the same folder.
    QTest::newRow("trailing separator") << "/opt/q/bin/"
                                        << "/opt/q/bin/DUVODuvo.pdf"
                                        << "/opt/q/share/doc/duvoduvo/DUVODuvo.pdf";
    // The parent is the root itself, so the result must begin with one slash and not two.
    QTest::newRow("folder at the root") << "/bin"
                                        << "/bin/DUVODuvo.pdf"
                                        << "/share/doc/duvoduvo/DUVODuvo.pdf";
    // A bare "bin" has no parent in its text, so the step up is written as "..".
    QTest::newRow("relative, one level") << "bin"
                                         << "bin/DUVODuvo.pdf"
                                         << "bin/../share/doc/duvoduvo/DUVODuvo.pdf";
  }

  void manualPlaces() {
    QFETCH(QString, program_folder);
    QFETCH(QString, beside);
    QFETCH(QString, installed);
    // The order matters as well as the contents, since the place beside the program is preferred.
    QCOMPARE(ManualPlaces(program_folder.toStdString()),
             (std::vector<std::string>{beside.toStdString(), installed.toStdString()}));
  }

  // Only the bin folder is made, so neither place holds a manual. The opener must then not be
  // called, and a single message lists both places in the order they were tried.
  void missingManualSaysWhereItLooked() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    const QString program_folder = dir.path() + "/bin";
    ScriptedFrontEnd ui;
    int opened = 0;
    ShowHelpDocument(
        program_folder.toStdString(),
        [&](const std::string&) {
          ++opened;
          return true;
        },
        ui);
    QCOMPARE(opened, 0);
    QCOMPARE(ui.messages.size(), size_t{1});
    QCOMPARE(ui.messages[0].text, "The manual DUVODuvo.pdf was not found. Looked at:\n" +
                                      Join(program_folder, "DUVODuvo.pdf") + "\n" +
                                      Join(dir.path(), "share/doc/duvoduvo/DUVODuvo.pdf"));
    QCOMPARE(ui.messages[0].icon, MsgIcon::kInformation);
  }

  // Which manual is opened, beside the program or installed, and that a failing opener adds
  // no message of its own.
  void presentManualIsOpenedQuietly_data() {
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("opener_succeeds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside, opened") << true << false << true << "bin/DUVODuvo.pdf";
    QTest::newRow("beside, no program for PDF files")
        << true << false << false << "bin/DUVODuvo.pdf";
    // The expected paths are relative to the temporary folder and are joined to it in the test.
    QTest::newRow("installed") << false << true << true << "share/doc/duvoduvo/DUVODuvo.pdf";
    QTest::newRow("both: beside wins") << true << true << true << "bin/DUVODuvo.pdf";
  }

  void presentManualIsOpenedQuietly() {
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(bool, opener_succeeds);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("bin"));
    // Both folders exist in every row, so the only difference between rows is which files are
    // present.
    QVERIFY(QDir(dir.path()).mkpath("share/doc/duvoduvo"));
    if (beside) QVERIFY(WriteFile(Join(dir.path(), "bin/DUVODuvo.pdf"), "%PDF-1.4\n"));
    if (installed) {
      QVERIFY(WriteFile(Join(dir.path(), "share/doc/duvoduvo/DUVODuvo.pdf"), "%PDF-1.4\n"));
    }
    ScriptedFrontEnd ui;
    // Stays empty if the opener is not called, so the comparison below also fails when nothing was
    // opened.
    std::string asked;
    ShowHelpDocument((dir.path() + "/bin").toStdString(),
                     [&](const std::string& path) {
                       asked = path;
                       return opener_succeeds;
                     },
                     ui);
    QCOMPARE(asked, Join(dir.path(), expected.toStdString().c_str()));
    QVERIFY(ui.messages.empty());
  }

  // The guards are locals, so the variables come back even when a failed check leaves the function
  // early.
  void windowRoadWithoutDisplay() {
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    EnvVar platform("QT_QPA_PLATFORM", nullptr);
    QVERIFY(!WindowCanBeShown());
    // argv has the shape main() receives: writable text and a closing null pointer.
    char name[] = "duvoduvo";
    char* argv[] = {name, nullptr};
    QCOMPARE(RunWindowRoad(1, argv), 1);
  }

  // Runs the real program under the same conditions. The variables are removed from a copy of the
  // environment, so this process keeps its own.
  void programWithoutArgumentsAndDisplayExitsOne() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      env.remove(QString::fromLatin1(name));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QM_PROGRAM_PATH), QStringList());
    // Returns false if the program did not start or is still running after 30 seconds, for
    // instance because it opened a window after all.
    QVERIFY(program.waitForFinished(30000));
    // The exit code means something only after a normal exit, so this is checked first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("no display"));
  }

  void displayNamesAllowTheWindow_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("X") << QByteArray("DISPLAY");
    QTest::newRow("Wayland") << QByteArray("WAYLAND_DISPLAY");
    QTest::newRow("Qt platform") << QByteArray("QT_QPA_PLATFORM");
  }

  // Any one of the three variables is enough. The value "x" names no real display, so the answer
  // cannot depend on connecting to one.
  void displayNamesAllowTheWindow() {
    QFETCH(QByteArray, variable);
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    EnvVar platform("QT_QPA_PLATFORM", nullptr);
    // Declared last and so destroyed first. If DISPLAY was ":0", the first guard saves ":0" and
    // clears it, and this one records it as unset and sets "x". On the way out this guard clears
    // it again, then the first restores ":0".
    EnvVar chosen(variable.constData(), "x");
    QVERIFY(WindowCanBeShown());
  }
};

// The QApplication is created before the tests run and has already picked its platform, so
// clearing the variables later does not disturb it.
QTEST_MAIN(QtServicesTest)
#include "qt_services_test.moc"
