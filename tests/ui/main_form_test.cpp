// The main window's states and handlers: start, Import, Export, opening a definition, the
// CSV box, the source and destination pickers, and the status log.
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "form/instruction_texts.h"
#include "ui/help_document.h"
#include "ui/qlmt_form.h"
#include "ui_test_support.h"
#include "util/platform/files.h"

using namespace quillmate;
using namespace quillmate::testing;

namespace {

// The folder the pickers open in when nothing is chosen: where the program was started.
std::string StartFolder() {
  // Read again at each call, so it follows a test that changes the current folder.
  return QDir::currentPath().toStdString();
}

}  // namespace

// Drives a real QLMTForm whose file pickers and message boxes are scripted. A test first queues a
// picker answer with Choose() or Cancel(), then clicks a control by its object name. It then reads
// the widgets, the controller's state, the open definition, or the requests and messages that the
// scripted objects recorded. init() and cleanup() surround each test and each data row, so every
// one begins with a new window and an empty temporary folder.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // The form is built on ui_ and pickers_, so both must outlive it. Members are destroyed in
  // reverse order, which also takes form_ down before them.
  std::unique_ptr<QuestionScriptedUi> ui_;
  std::unique_ptr<ScriptedPickers> pickers_;
  std::unique_ptr<QLMTForm> form_;
  std::unique_ptr<QTemporaryDir> dir_;

  // Tries one widget class after another, because each keeps its visible text under a different
  // getter. QAbstractButton covers push buttons, radio buttons and check boxes alike. An unknown
  // name gives a marker text, so the comparison fails and shows the name instead of crashing on a
  // null pointer.
  QString Text(const char* name) {
    if (auto* box = Find<QLineEdit>(*form_, name)) return box->text();
    if (auto* label = Find<QLabel>(*form_, name)) return label->text();
    if (auto* edit = Find<QPlainTextEdit>(*form_, name)) return edit->toPlainText();
    if (auto* button = Find<QAbstractButton>(*form_, name)) return button->text();
    if (auto* frame = Find<QGroupBox>(*form_, name)) return frame->title();
    return QStringLiteral("<no control %1>").arg(QLatin1String(name));
  }
  // A control that does not exist counts as disabled. Qt also reports a widget as disabled while
  // its parent is.
  bool Enabled(const char* name) {
    auto* widget = Find<QWidget>(*form_, name);
    return widget != nullptr && widget->isEnabled();
  }
  bool Checked(const char* name) {
    auto* button = Find<QAbstractButton>(*form_, name);
    return button != nullptr && button->isChecked();
  }
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(*form_, name);
    // A failed QVERIFY2 returns from Click() alone: the test is marked as failed, but the calling
    // slot runs on.
    QVERIFY2(button != nullptr, name);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A reference into the controller, not a copy: it shows later changes and is valid as long as
  // form_ lives.
  const MainFormState& State() { return form_->Controller().State(); }
  qmXDF* Xdf() { return form_->Controller().CurrentXDF(); }
  std::string Path(const char* name) { return Join(dir_->path(), name); }
  // A definition file in the temporary folder naming files in the same folder.
  std::string MakeXdf(const char* name, const char* data, const char* pdb) {
    // Writes just the definition. The data file and the database it names are not created, so
    // tests using it show that opening a definition works without them.
    const std::string path = Path(name);
    WriteFile(path, XdfText(Path(data), Path(pdb)));
    return path;
  }
  void OpenXdf(const std::string& path) {
    // The answer has to be queued before the click, since the click's handler asks the picker
    // straight away.
    pickers_->Choose(path);
    Click("cmdXdfSelect");
  }
  // Shared by the tests for a fresh window, a failed load, a cancelled picker and a refused drop.
  // It does not look at the CSV tick or the status log, since both can outlast a return to this
  // state.
  void ExpectStartState() {
    QCOMPARE(State().txtInstructions.text, StartInstructions());
    QVERIFY(!Checked("OptImport"));
    QVERIFY(!Checked("OptExp"));
    QVERIFY(Enabled("OptImport"));
    QVERIFY(!Enabled("OptExp"));
    QVERIFY(!Enabled("chkCSV"));
    QVERIFY(Enabled("cmdXdfSelect"));
    QVERIFY(!Enabled("cmdInputSelect"));
    QVERIFY(!Enabled("cmdDestSelect"));
    QCOMPARE(Text("lblSource"), QStringLiteral("File to Convert"));
    QCOMPARE(Text("lblDest"), QStringLiteral("Destination for file to Create"));
    QVERIFY(!Enabled("lblSource"));
    QVERIFY(!Enabled("lblDest"));
    for (const char* caption : {"Label3", "Label4", "Label5", "Label6", "CmdViewFields"}) {
      // The second argument puts the control's name in the failure message, which the loop would
      // otherwise hide.
      QVERIFY2(!Enabled(caption), caption);
    }
    for (const char* box : {"txtXdfFilename", "txtInputFilename", "txtDestFilename", "LabDBName",
                            "LabCreatorID", "LabType", "LabNumFields"}) {
      QVERIFY2(Text(box).isEmpty(), box);
    }
    QVERIFY(Xdf() == nullptr);
  }

 private slots:
  void init() {
    ui_ = std::make_unique<QuestionScriptedUi>();
    pickers_ = std::make_unique<ScriptedPickers>();
    dir_ = std::make_unique<QTemporaryDir>();
    // Without a usable folder the paths that follow would mean nothing, so the set-up stops here.
    QVERIFY(dir_->isValid());
    form_ = std::make_unique<QLMTForm>(Settings{}, *ui_, pickers_.get());
    form_->show();
  }

  void cleanup() {
    // The form goes first because it still refers to the other two objects. The folder goes last,
    // and its destructor deletes it with the files the test wrote.
    form_.reset();
    pickers_.reset();
    ui_.reset();
    dir_.reset();
  }

  void captionsAndNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const std::pair<const char*, const char*> rows[] = {
        {"FrmXDF", "Definition File (XDF) - Optional for Import"},
        {"FrmConvert", "Conversion to Perform"},
        {"Label2", "Instructions"},
        {"cmdXdfSelect", "select"},
        {"Label3", "DB Name:"},
        {"Label4", "Creator ID:"},
        {"Label5", "Type:"},
        {"Label6", "Fields:"},
        {"CmdViewFields", "Show Fields"},
        {"OptImport", "Import (PDB to Text)"},
        {"OptExp", "Export (Text to PDB)"},
        {"chkCSV", "CSV"},
        {"chkUtf8", "UTF-8"},
        {"cmdInputSelect", "select"},
        {"cmdDestSelect", "select"},
        {"Label1", "Conversion Status"},
        {"cmdHelp", "Help"},
        {"cmdAbout", "About"},
        {"ComConvert", "Convert Now"},
        {"CmdEnd", "Exit"},
    };
    for (const auto& [name, caption] : rows) {
      // The control's name doubles as the row's tag, so a failing row names the control.
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption);
    }
  }

  void captionsAndNames() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // The temporary byte array lives until the whole expression is done, so the pointer stays
    // valid while Text() uses it.
    QCOMPARE(Text(name.toLatin1().constData()), caption);
  }

  void controlsSitInTheirFrames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("frame");
    const std::pair<const char*, const char*> rows[] = {
        {"Label2", "Picture1"},
        {"txtInstructions", "Picture1"},
        {"txtXdfFilename", "FrmXDF"},
        {"cmdXdfSelect", "FrmXDF"},
        {"LabDBName", "FrmXDF"},
        {"LabCreatorID", "FrmXDF"},
        {"LabType", "FrmXDF"},
        {"LabNumFields", "FrmXDF"},
        {"CmdViewFields", "FrmXDF"},
        {"OptImport", "FrmConvert"},
        {"OptExp", "FrmConvert"},
        {"chkCSV", "FrmConvert"},
        {"chkUtf8", "FrmConvert"},
        {"lblSource", "FrmConvert"},
        {"txtInputFilename", "FrmConvert"},
        {"cmdInputSelect", "FrmConvert"},
        {"lblDest", "FrmConvert"},
        {"txtDestFilename", "FrmConvert"},
        {"cmdDestSelect", "FrmConvert"},
        {"TxtStatus", "QLMTForm"},
        {"ComConvert", "QLMTForm"},
        {"CmdEnd", "QLMTForm"},
    };
    for (const auto& [name, frame] : rows) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(frame);
    }
  }

  void controlsSitInTheirFrames() {
    QFETCH(QString, name);
    QFETCH(QString, frame);
    // findChild() searches all levels below the form, so a control in the wrong frame is still
    // found and the parent comparison reports it. The rows with "QLMTForm" are controls placed
    // directly on the window.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), frame);
  }

  void optionsAreOneGroup() {
    auto* import = Find<QRadioButton>(*form_, "OptImport");
    auto* exp = Find<QRadioButton>(*form_, "OptExp");
    // Checked before the comparison, because two buttons without a group would both return null
    // and compare equal.
    QVERIFY(import->group() != nullptr);
    QCOMPARE(import->group(), exp->group());
    // CSV sits between the two options.
    QVERIFY(import->x() < Find<QCheckBox>(*form_, "chkCSV")->x());
    // x() is relative to the parent. The three controls share the frame FrmConvert, so their
    // positions can be compared.
    QVERIFY(Find<QCheckBox>(*form_, "chkCSV")->x() < exp->x());
  }

  void helpButtonAndF1OpenTheManual() {
    const std::vector<std::string> places = ManualPlaces(ProgramFolder());
    for (const std::string& manual : places) {
      // The test expects the "not found" message, which cannot appear if a manual exists in one of
      // the searched places; it is then skipped rather than failed.
      if (OrdinaryFileExists(manual)) QSKIP("a manual lies where the test program looks");
    }
    const std::string expected =
        "The manual DUVODuvo.pdf was not found. Looked at:\n" + places[0] + "\n" + places[1];
    Click("cmdHelp");
    form_->activateWindow();
    // The key is sent once the window is active, since Qt gives shortcuts to the active window.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_F1);
    // The same text twice, once from the button and once from F1, shows that both end in the same
    // search.
    QCOMPARE(ui_->Texts(), (std::vector<std::string>{expected, expected}));
  }

  void showFieldsListsTheOpenDefinition() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    QStringList lines;
    QString caption;
    // Set up before the click, because the callback has to act while the modal window is open. It
    // copies the caption and lines into locals and then closes the window with OK, so the
    // comparisons below need no pointer into it.
    OnModal([&](QWidget* modal) {
      caption = modal->windowTitle();
      auto* list = Find<QListWidget>(*modal, "lstFields");
      // The null check keeps a missing list from crashing inside the callback; the comparison of
      // the lines then fails instead.
      for (int i = 0; list != nullptr && i < list->count(); ++i) lines << list->item(i)->text();
      QTest::mouseClick(Find<QPushButton>(*modal, "cmdOK"), Qt::LeftButton);
    });
    Click("CmdViewFields");
    QCOMPARE(caption, QStringLiteral("Field Structure"));
    // The two fields come from the defaults of XdfText(). "Qty" has three letters, and its padding
    // NUL must not show up in the row.
    QCOMPARE(lines, (QStringList{QStringLiteral("001\tName\tAlphaNumeric"),
                                 QStringLiteral("002\tQty\tDIcon")}));
  }

  void aboutButtonShowsVersion() {
    QString version;
    OnModal([&](QWidget* modal) {
      version = Find<QLabel>(*modal, "lblVersion")->text();
      // Escape closes the box from inside the callback, so the version has to be read before it.
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("cmdAbout");
    QCOMPARE(version, QStringLiteral("Version 6.0 build 40 SP9"));
  }

  void windowCaptionAndLog() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Quillmate File Conversion Utility"));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The log begins as a single space, not empty. A line added before the log is cleared
    // therefore follows that space, as in " A\r\n".
    QCOMPARE(State().TxtStatus, std::string(" "));
    QVERIFY(Find<QPlainTextEdit>(*form_, "TxtStatus")->isReadOnly());
    QVERIFY(Find<QLineEdit>(*form_, "txtInputFilename")->isReadOnly());
  }

  void startsInStartState() { ExpectStartState(); }

  void importWithoutDefinition() {
    Click("OptImport");
    QVERIFY(Checked("OptImport"));
    QCOMPARE(State().txtInstructions.text, ImportInstructions());
    QCOMPARE(Text("lblSource"), QStringLiteral("Palm Database (.PDB) to Convert"));
    QCOMPARE(Text("lblDest"), QStringLiteral("Text File to Create"));
    QVERIFY(Enabled("lblSource") && Enabled("lblDest"));
    QVERIFY(Enabled("cmdXdfSelect") && Enabled("cmdInputSelect") && Enabled("cmdDestSelect"));
    QVERIFY(Enabled("chkCSV"));
    // Import works without a definition, but choosing it does not unlock Export.
    QVERIFY(!Enabled("OptExp"));
    QVERIFY(Text("txtInputFilename").isEmpty());

    // The base name ends at the first dot; CSV only changes the extension.
    const std::string pdb = Path("Orders.2004.pdb");
    // With the CSV box off, "Orders.2004.pdb" gives "Orders.txt": both ".2004" and ".pdb" are
    // dropped. The file itself is not created, so the choice does not depend on its existence.
    pickers_->Choose(pdb);
    Click("cmdInputSelect");
    QCOMPARE(pickers_->requests.back().kind, std::string("file"));
    QCOMPARE(pickers_->requests.back().title, std::string("Select PDB File"));
    // No source is chosen yet, so the picker opens in the current folder.
    QCOMPARE(pickers_->requests.back().path, StartFolder());
    QCOMPARE(pickers_->requests.back().pattern, std::string("*.pdb"));
    QCOMPARE(Text("txtInputFilename").toStdString(), pdb);
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.txt"));
    Click("chkCSV");
    QVERIFY(Checked("chkCSV"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.csv"));
    Click("chkCSV");
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.txt"));

    // The next pick starts in the source's folder; a cancel changes nothing.
    pickers_->Cancel();
    Click("cmdInputSelect");
    // Compared as QDir objects, so a trailing separator in the requested path makes no difference.
    QCOMPARE(QDir(QString::fromStdString(pickers_->requests.back().path)), QDir(dir_->path()));
    QCOMPARE(Text("txtInputFilename").toStdString(), pdb);
    QVERIFY(Xdf() == nullptr);
  }

  void csvWithoutSourceLeavesDestinationEmpty() {
    Click("OptImport");
    Click("chkCSV");
    QVERIFY(Checked("chkCSV"));
    // The CSV box chooses an extension, but without a source there is no base name to attach it
    // to.
    QVERIFY(Text("txtDestFilename").isEmpty());
    Click("cmdDestSelect");
    // An empty request list proves that the message replaces the picker instead of following it.
    QVERIFY(pickers_->requests.empty());
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].text, std::string("Select a Palm database file first."));
  }

  void destinationPickerBeforeSource() {
    Click("OptImport");
    Click("cmdDestSelect");
    QVERIFY(pickers_->requests.empty());
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].text, std::string("Select a Palm database file first."));
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kInformation);
    // The message is a plain notice with an OK button, so the handler has no answer to act on.
    QCOMPARE(ui_->messages[0].buttons, MsgButtons::kOk);
    QCOMPARE(ui_->messages[0].title, std::string("DUVODuvoert"));
  }

  void destinationPickerStartsInTheFolderTheProgramStartedIn() {
    // Not the program's own folder: on Linux that is /usr/bin or a build folder.
    const QString was = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    // A failed check leaves the slot early, and the guard restores the old folder even then. It
    // also runs before cleanup() deletes the temporary folder, which is the current one until that
    // point.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(was); });
    // If the two folders were equal, the checks below could not tell which one the picker starts
    // in.
    QVERIFY(StartFolder() != ProgramFolder());
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    const std::string out = Path("out");
    pickers_->Choose(out);
    Click("cmdDestSelect");
    QCOMPARE(pickers_->requests.back().kind, std::string("folder"));
    QCOMPARE(pickers_->requests.back().title, std::string("Select Destination Folder"));
    QCOMPARE(pickers_->requests.back().path, StartFolder());
    // The picker returns a folder and the file name is added from the source: "Orders.pdb" becomes
    // "Orders.txt" inside "out".
    QCOMPARE(Text("txtDestFilename").toStdString(), out + "/Orders.txt");
    // Whatever the destination box shows, the next one starts in the same folder again.
    pickers_->Cancel();
    Click("cmdDestSelect");
    QCOMPARE(pickers_->requests.back().path, StartFolder());
    QCOMPARE(Text("txtDestFilename").toStdString(), out + "/Orders.txt");
  }

  void openingDefinitionSelectsImport() {
    const std::string xdf = MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb");
    OpenXdf(xdf);
    QCOMPARE(pickers_->requests.back().title, std::string("Select XDF File"));
    QCOMPARE(pickers_->requests.back().path, StartFolder());
    QCOMPARE(pickers_->requests.back().pattern, std::string("*.xdf"));
    // Also guards the Xdf() calls further down, which would otherwise go through a null pointer.
    QVERIFY(Xdf() != nullptr);
    QVERIFY(Checked("OptImport"));
    QVERIFY(Enabled("OptExp"));
    QCOMPARE(State().txtInstructions.text, ImportInstructions());
    QCOMPARE(Text("lblSource"), QStringLiteral("Palm Database (.PDB) to Convert"));
    QCOMPARE(Text("txtXdfFilename").toStdString(), xdf);
    QCOMPARE(Text("txtInputFilename").toStdString(), Path("Orders.pdb"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.txt"));
    QCOMPARE(Text("LabDBName"), QStringLiteral("Orders"));
    QCOMPARE(Text("LabCreatorID"), QStringLiteral("QLMT"));
    QCOMPARE(Text("LabType"), QStringLiteral("DATA"));
    QCOMPARE(Text("LabNumFields"), QStringLiteral("2"));
    for (const char* caption : {"Label3", "Label4", "Label5", "Label6", "CmdViewFields"}) {
      QVERIFY2(Enabled(caption), caption);
    }
    QVERIFY(!Checked("chkCSV"));
    // Filling the boxes and selecting Import must not count as an edit of the definition.
    QVERIFY(!Xdf()->IsChanged);
    // The leading space of a new log is gone, so opening a definition clears the log first. The
    // state keeps "\r\n" line ends, while the text widget returns "\n".
    QCOMPARE(State().TxtStatus, std::string("Opening XDF File\r\n"));
    QCOMPARE(Text("TxtStatus"), QStringLiteral("Opening XDF File\n"));
  }

  void definitionWithCapitalCsvTicksCsvAndRederives() {
    // The stored data file lies elsewhere: ticking CSV re-derives it beside the database.
    const std::string xdf = Path("Orders.xdf");
    WriteFile(xdf, XdfText("/elsewhere/Data.CSV", Path("Orders.pdb")));
    OpenXdf(xdf);
    // The extension is matched without regard to case, so ".CSV" ticks the box.
    QVERIFY(Checked("chkCSV"));
    QCOMPARE(Xdf()->DataFilename(), Path("Orders.csv"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.csv"));
    // "/elsewhere/Data.CSV" was replaced by "Orders.csv" in the database's folder, so the
    // definition now differs from its file.
    QVERIFY(Xdf()->IsChanged);
  }

  void definitionWithCsvBesideDatabaseIsUnchanged() {
    const std::string xdf = MakeXdf("Orders.xdf", "Orders.csv", "Orders.pdb");
    OpenXdf(xdf);
    QVERIFY(Checked("chkCSV"));
    QCOMPARE(Xdf()->DataFilename(), Path("Orders.csv"));
    // The name derived from "Orders.pdb" equals the stored one, and storing an equal name does not
    // mark the definition as changed.
    QVERIFY(!Xdf()->IsChanged);
  }

  void csvDefinitionOpenedWhileCsvStillTicked() {
    // CSV stays ticked through the start state (a failed load returns there).
    Click("OptImport");
    Click("chkCSV");
    const std::string broken = Path("broken.xdf");
    // A single value is too little for a definition, so the load fails after CSV was ticked.
    WriteFile(broken, "\"only one value\"\r\n");
    OpenXdf(broken);
    QVERIFY(Checked("chkCSV"));
    QVERIFY(!Checked("OptImport"));
    // The definition's own ".csv" data file must survive selecting Import.
    const std::string xdf = MakeXdf("Orders.xdf", "Orders.csv", "Orders.pdb");
    // Selecting Import unticks CSV, and unticking derives a ".txt" name. If that reached the newly
    // opened definition, "Orders.csv" would turn into "Orders.txt" and IsChanged would be true.
    OpenXdf(xdf);
    QVERIFY(Checked("OptImport"));
    QVERIFY(Checked("chkCSV"));
    QCOMPARE(Xdf()->DataFilename(), Path("Orders.csv"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.csv"));
    QVERIFY(!Xdf()->IsChanged);
  }

  // Each with the cause the box names on its second line.
  void definitionThatFailsToLoad_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    QTest::newRow("ends early") << QByteArray("\"a.txt\"\r\n\"a.pdb\"\r\n")
                                << QStringLiteral("Input past end of file");
    // The count says 3 but the field part is empty, so the values before it are read and the
    // failure comes at the fields.
    QTest::newRow("field count without fields")
        << QByteArray(XdfText("a.txt", "a.pdb", "", 3).c_str())
        << QStringLiteral("The file ends before the 3 fields it announces");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("is an empty file");
    // The length is given because the bytes contain NULs: 8 for the PNG signature, 4 for the chunk
    // length and 4 for "IHDR" make 16.
    QTest::newRow("a PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                   << QStringLiteral("is a PNG picture, not a definition file");
    // A Palm database header has 78 bytes, with type and creator at offset 60. Here 60 filler
    // bytes, "DATAQLMT" and 10 NULs add up to exactly that.
    QTest::newRow("a Palm database")
        << QByteArray::fromStdString(std::string(60, 'x') + "DATAQLMT" + std::string(10, '\0'))
        << QStringLiteral("is a Palm database, not a definition file");
    // All six values are quoted texts, so the load stops where it needs a number.
    QTest::newRow("a data file") << QByteArray("\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"\r\n")
                                 << QStringLiteral("which is no number");
  }

  void definitionThatFailsToLoad() {
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    Click("OptImport");
    // Import and a source are set up first, so that the start state checked below proves the
    // failed load cleared them.
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    const std::string bad = Path("bad.xdf");
    WriteFile(bad, content.toStdString());
    OpenXdf(bad);
    QCOMPARE(ui_->messages.size(), size_t{1});
    const std::string text = ui_->messages[0].text;
    // A lone "\r" separates the lines of the message. Including it in the prefix makes sure the
    // first line ends there and the cause comes after it.
    QVERIFY2(text.starts_with(bad + " is not a valid XDF file\r"), text.c_str());
    QVERIFY2(text.find(cause.toStdString()) != std::string::npos, text.c_str());
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kInformation);
    ExpectStartState();
    // The log is not part of the reset: its opening line stays after the failure.
    QCOMPARE(State().TxtStatus, std::string("Opening XDF File\r\n"));
  }

  void missingDefinitionFileFailsToLoad() {
    const std::string missing = Path("missing.xdf");
    OpenXdf(missing);
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].text,
             missing + " is not a valid XDF file\rFile not found: '" + missing + "'");
    ExpectStartState();
  }

  void cancelledDefinitionPickerChangesNothing() {
    form_->gAddStatus("earlier");
    pickers_->Cancel();
    Click("cmdXdfSelect");
    ExpectStartState();
    // The earlier line and the leading space are both kept, so the log is cleared after a file is
    // chosen, not when the picker opens.
    QCOMPARE(State().TxtStatus, std::string(" earlier\r\n"));
  }

  void exportNeedsDefinition() {
    QVERIFY(!Enabled("OptExp"));
    // A click on a disabled option must have no effect.
    Click("OptExp");
    QVERIFY(!Checked("OptExp"));
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    Click("OptExp");
    QVERIFY(Checked("OptExp"));
    QVERIFY(!Checked("OptImport"));
    QCOMPARE(State().txtInstructions.text, ExportInstructions());
    QCOMPARE(Text("lblSource"), QStringLiteral("Text file to Convert"));
    QCOMPARE(Text("lblDest"), QStringLiteral("Palm Database (.PDB) to Create"));
    QVERIFY(Enabled("lblSource") && Enabled("cmdInputSelect") && Enabled("cmdDestSelect"));
    // In Export the CSV box shows what the definition names and cannot be changed.
    QVERIFY(!Enabled("chkCSV"));
    // Export swaps the roles: the definition's data file becomes the source and its database the
    // destination.
    QCOMPARE(Text("txtInputFilename").toStdString(), Path("Orders.txt"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.pdb"));
    // Back to Import: the boxes are filled again from the definition.
    Click("OptImport");
    QCOMPARE(Text("txtInputFilename").toStdString(), Path("Orders.pdb"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.txt"));
  }

  void definitionOpenedInExportKeepsExport() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    Click("OptExp");
    OpenXdf(MakeXdf("Other.xdf", "Other.txt", "Other.pdb"));
    // Opening a definition selects Import when nothing is chosen, but must not override Export.
    QVERIFY(Checked("OptExp"));
    QCOMPARE(Text("txtInputFilename").toStdString(), Path("Other.txt"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Other.pdb"));
    QCOMPARE(Text("LabNumFields"), QStringLiteral("2"));
  }

  void exportBackToImportWithCsvTicked() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.csv", "Orders.pdb"));
    QVERIFY(Checked("chkCSV"));
    Click("OptExp");
    QVERIFY(Checked("chkCSV"));  // kept, but disabled
    QVERIFY(!Enabled("chkCSV"));
    Click("OptImport");
    // Selecting Import unticks CSV, and that derives the data file again as "Orders.txt". Going to
    // Export and back therefore changes a definition that named a ".csv" file.
    QVERIFY(!Checked("chkCSV"));
    QCOMPARE(Xdf()->DataFilename(), Path("Orders.txt"));
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("Orders.txt"));
    QVERIFY(Xdf()->IsChanged);
  }

  void changeSourceFolderMovesBothNames() {
    OpenXdf(MakeXdf("Orders.xdf", "Data.txt", "Orders.pdb"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("moved")));
    const std::string moved = Path("moved");
    pickers_->Choose(moved);
    Click("cmdInputSelect");
    // With a definition open, the source button asks for a folder instead of a file, since the
    // definition already supplies the file name.
    QCOMPARE(pickers_->requests.back().kind, std::string("folder"));
    QCOMPARE(pickers_->requests.back().title, std::string("Change Source Folder"));
    QCOMPARE(QDir(QString::fromStdString(pickers_->requests.back().path)), QDir(dir_->path()));
    QCOMPARE(Text("txtInputFilename").toStdString(), moved + "/Orders.pdb");
    // The destination follows under the source's base name, not the stored "Data".
    QCOMPARE(Text("txtDestFilename").toStdString(), moved + "/Orders.txt");
    QCOMPARE(Xdf()->PDBFilename(), moved + "/Orders.pdb");
    QCOMPARE(Xdf()->DataFilename(), moved + "/Orders.txt");
    QVERIFY(Xdf()->IsChanged);
  }

  void changeSourceFolderInExport() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    Click("OptExp");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("moved")));
    const std::string moved = Path("moved");
    pickers_->Choose(moved);
    Click("cmdInputSelect");
    // The source is now the data file, yet the database moves along with it, just as the data file
    // follows the database in Import.
    QCOMPARE(Xdf()->DataFilename(), moved + "/Orders.txt");
    QCOMPARE(Xdf()->PDBFilename(), moved + "/Orders.pdb");
  }

  void destinationFolderStoredInDefinition() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    Click("OptExp");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    pickers_->Choose(Path("out"));
    Click("cmdDestSelect");
    QCOMPARE(Text("txtDestFilename").toStdString(), Path("out") + "/Orders.pdb");
    QCOMPARE(Xdf()->PDBFilename(), Path("out") + "/Orders.pdb");
    // Choosing a destination changes that one name; the source stays where it was.
    QCOMPARE(Xdf()->DataFilename(), Path("Orders.txt"));
    QVERIFY(Xdf()->IsChanged);
  }

  void sourceMovedToItsOwnFolderLeavesDefinitionUnchanged() {
    OpenXdf(MakeXdf("Orders.xdf", "Orders.txt", "Orders.pdb"));
    pickers_->Choose(dir_->path().toStdString());
    Click("cmdInputSelect");
    // The names rebuilt from the same folder equal the stored ones, so there is nothing to save.
    QVERIFY(!Xdf()->IsChanged);
  }

  void utf8BoxGoesWithTheCsvBox() {
    // Off and unavailable until CSV is ticked, so the window converts as it always did.
    QVERIFY(!Enabled("chkUtf8"));
    Click("OptImport");
    QVERIFY(Enabled("chkCSV"));
    QVERIFY(!Enabled("chkUtf8"));
    Click("chkCSV");
    QVERIFY(Enabled("chkUtf8"));
    QVERIFY(!Checked("chkUtf8"));
    Click("chkUtf8");
    QVERIFY(Checked("chkUtf8"));
    // The controller's state must follow the widget, not just the box on screen.
    QVERIFY(State().chkUtf8.checked);
    // Unticking CSV unticks it too; ticking CSV again does not bring it back.
    Click("chkCSV");
    QVERIFY(!Checked("chkUtf8"));
    QVERIFY(!Enabled("chkUtf8"));
    Click("chkCSV");
    QVERIFY(!Checked("chkUtf8"));
  }

  void utf8BoxOnExportOfADefinitionNamingCsv() {
    OpenXdf(MakeXdf("sheet.xdf", "sheet.csv", "sheet.pdb"));
    Click("OptExp");
    QVERIFY(Checked("chkCSV"));
    // UTF-8 depends on the tick of CSV, not on whether that box can be clicked: in Export, CSV is
    // disabled but ticked.
    QVERIFY(Enabled("chkUtf8"));
    OpenXdf(MakeXdf("plain.xdf", "plain.txt", "plain.pdb"));
    // The new definition names a ".txt" file, so UTF-8 becomes unavailable although Export stays
    // selected.
    QVERIFY(!Enabled("chkUtf8"));
  }

  // Drags `path` onto the window and drops it there; returns whether the window took the
  // drag.
  bool DropOnWindow(const std::string& path) {
    // The full qualification is needed because this member hides the helper of the same name.
    // Though declared among the slots, it takes an argument, so Qt Test does not run it as a test.
    return quillmate::testing::DropOnWindow(*form_, path);
  }

  void droppedDatabaseSelectsImportWithIt() {
    // The capital extension checks that databases are recognised whatever the case. The file is
    // not created, so the drop is judged by its name.
    const std::string database = Path("Dropped.PDB");
    QVERIFY(DropOnWindow(database));
    QVERIFY(Checked("OptImport"));
    QCOMPARE(Text("txtInputFilename"), QString::fromStdString(database));
    QCOMPARE(Text("txtDestFilename"), QString::fromStdString(Path("Dropped.txt")));
    QVERIFY(Xdf() == nullptr);
    // With a definition open and Export chosen, the database becomes the definition's.
    OpenXdf(MakeXdf("open.xdf", "open.txt", "open.pdb"));
    Click("OptExp");
    QVERIFY(DropOnWindow(database));
    // A dropped database can only be a source, so the drop switches from Export to Import.
    QVERIFY(Checked("OptImport"));
    QCOMPARE(Xdf()->PDBFilename(), database);
    // The data file follows the dropped database: "open.txt" is replaced by "Dropped.txt" beside
    // it.
    QCOMPARE(Xdf()->DataFilename(), Path("Dropped.txt"));
  }

  void droppedDefinitionIsOpened() {
    const std::string definition = MakeXdf("dropped.xdf", "dropped.txt", "dropped.pdb");
    QVERIFY(DropOnWindow(definition));
    QVERIFY(Xdf() != nullptr);
    QCOMPARE(Text("txtXdfFilename"), QString::fromStdString(definition));
    QVERIFY(Checked("OptImport"));
    QCOMPARE(Text("txtInputFilename"), QString::fromStdString(Path("dropped.pdb")));
  }

  void otherDroppedFilesAreRefused() {
    WriteFile(Path("notes.txt"), "\"x\"\r\n");
    QVERIFY(!DropOnWindow(Path("notes.txt")));
    // The last extension counts, so ".pdb" in the middle of a name is not enough.
    QVERIFY(!DropOnWindow(Path("notes.pdb.bak")));
    ExpectStartState();
    // Either file would be accepted alone, but the window takes one file at a time. The event
    // keeps a pointer to this object, so it has to outlive the event.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path("a.pdb"))),
                 QUrl::fromLocalFile(QString::fromStdString(Path("b.pdb")))});
    QDragEnterEvent enter(form_->rect().center(), Qt::CopyAction, &two, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QVERIFY(!enter.isAccepted());
    ExpectStartState();
  }

  void gAddStatusKeepsLog() {
    form_->gAddStatus("A");
    QCOMPARE(State().TxtStatus, std::string(" A\r\n"));
    form_->Controller().ClearStatus();
    form_->gAddStatus("A");
    form_->gAddStatus("B");
    // After ClearStatus() the log is truly empty, without the initial space, and later lines are
    // appended in order.
    QCOMPARE(State().TxtStatus, std::string("A\r\nB\r\n"));
    QCOMPARE(Text("TxtStatus"), QStringLiteral("A\nB\n"));
  }

  void handlersRunFromCode() {
    QLMTController& c = form_->Controller();
    // Selecting Import from code runs its handler only when it was not selected.
    c.SelectImport();
    QCOMPARE(c.State().txtInstructions.text, ImportInstructions());
    // No source is chosen yet, so this sets the tick without a destination to derive.
    c.SetCsvChecked(true);
    c.SelectImport();
    QVERIFY(c.State().chkCSV.checked);  // no second handler, so CSV was not unticked
    // Unticking CSV from code runs its handler: the destination is derived again.
    pickers_->Choose(Path("Orders.pdb"));
    // Calls the handler directly, without a widget click, and still takes its answer from the
    // scripted picker.
    c.ClickInputSelect();
    // The CSV tick set earlier applies to a source chosen later, so the first derived name already
    // ends in ".csv".
    QCOMPARE(c.State().txtDestFilename.text, Path("Orders.csv"));
    c.SetCsvChecked(false);
    QCOMPARE(c.State().txtDestFilename.text, Path("Orders.txt"));
  }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
