// Convert Now and the close question: the checks before a run, the runs themselves, the
// offer to save the definition, the return to the start state, and re-entry while busy.
#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "form/instruction_texts.h"
#include "ui/qlmt_form.h"
#include "ui_test_support.h"

using namespace quillmate;
using namespace quillmate::testing;

namespace {

// Two records, with all values quoted, CRLF line ends and a comma inside one value. An import
// without the UTF-8 box writes exactly this form, so tests compare its output with this constant
// byte for byte.
constexpr const char* kData = "\"Apple\",\"3\"\r\n\"Pear, green\",\"5\"\r\n";

}  // namespace

// Tests drive a real window through its named controls, with picker choices and answers queued
// beforehand, then look at the controller's state, the recorded messages and the files on disk. Qt
// Test calls the slots init and cleanup around each test function and each data row, so no window
// or folder is carried over.
class ConvertNowTest : public QObject {
  Q_OBJECT

 private:
  // Declared ahead of form_, which is built with a reference to this object and a pointer to the
  // pickers: members are destroyed in reverse order, so the window still goes first.
  std::unique_ptr<QuestionScriptedUi> ui_;
  std::unique_ptr<ScriptedPickers> pickers_;
  std::unique_ptr<QLMTForm> form_;
  std::unique_ptr<QTemporaryDir> dir_;

  // A missing control fails the test, but QVERIFY2 returns only from this helper; the calling test
  // runs on.
  void Click(const char* name) {
    auto* button = Find<QAbstractButton>(*form_, name);
    QVERIFY2(button != nullptr, name);
    // The click is delivered before this returns, so a whole conversion, questions included,
    // happens inside the call. Answers and picker choices must therefore be queued before it.
    QTest::mouseClick(button, Qt::LeftButton);
  }
  const MainFormState& State() { return form_->Controller().State(); }
  // Null in the start state, so a test may follow the pointer only after a definition was opened
  // or made for a run.
  qmXDF* Xdf() { return form_->Controller().CurrentXDF(); }
  std::string Path(const char* name) { return Join(dir_->path(), name); }
  std::string Status() { return State().TxtStatus; }
  // The line end is part of the search, so the text must reach the end of its line; its start is
  // not anchored, so text before it on the line does not matter.
  bool StatusHas(const std::string& line) {
    return Status().find(line + "\r\n") != std::string::npos;
  }
  // The status log is not looked at here: it outlives the return to the start state, and tests
  // read the finished run's lines from it.
  void ExpectStart() {
    QVERIFY(Xdf() == nullptr);
    QVERIFY(!State().OptImport.checked);
    QVERIFY(!State().OptExp.checked);
    QVERIFY(!State().OptExp.enabled);
    QCOMPARE(State().txtInstructions.text, StartInstructions());
    QVERIFY(State().txtInputFilename.text.empty());
    QVERIFY(State().txtDestFilename.text.empty());
  }
  const ScriptedFrontEnd::Message* Question() {
    for (const auto& m : ui_->messages) {
      // Whatever offers more than a lone OK button counts as a question. The pointer leads into
      // the message list, so use it before another message is added or the list is cleared.
      if (m.buttons != MsgButtons::kOk) return &m;
    }
    return nullptr;
  }
  // Writes Orders.txt and Orders.xdf and opens them in the window for export to Orders.pdb.
  void OpenExportOfOrders(const std::string& data = kData) {
    WriteFile(Path("Orders.txt"), data);
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    // The definition has to be opened first, because OptExp is disabled in the start state.
    Click("cmdXdfSelect");
    Click("OptExp");
  }
  // Exports them through the window to Orders.pdb.
  void MakeDatabase(const std::string& data = kData) {
    OpenExportOfOrders(data);
    Click("ComConvert");
    QVERIFY2(Exists(Path("Orders.pdb")), Status().c_str());
    // Later checks such as messages.back() then see only what follows the preparation.
    ui_->messages.clear();
  }

 private slots:
  void init() {
    ui_ = std::make_unique<QuestionScriptedUi>();
    pickers_ = std::make_unique<ScriptedPickers>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Built last, since it takes the dialogs and pickers made above.
    form_ = std::make_unique<QLMTForm>(Settings{}, *ui_, pickers_.get());
    form_->show();
  }

  void cleanup() {
    // The window goes before the objects it was given, and the folder last, taking the files of
    // the test with it.
    form_.reset();
    pickers_.reset();
    ui_.reset();
    dir_.reset();
  }

  void nothingSelected() {
    Click("ComConvert");
    QCOMPARE(ui_->Texts(), std::vector<std::string>{"No data conversion options selected!"});
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kInformation);
    QCOMPARE(ui_->messages[0].title, std::string("DUVODuvoert"));
    // A single blank, not an empty text: this refusal logs no line.
    QCOMPARE(Status(), std::string(" "));
  }

  void importWithoutSource() {
    Click("OptImport");
    Click("ComConvert");
    QCOMPARE(ui_->Texts(), std::vector<std::string>{"Select a PDB file before importing."});
    QVERIFY(State().OptImport.checked);
    // The refusal comes before a definition is made for the run. With a source picked, as in the
    // next test, one exists even though the run is refused.
    QVERIFY(Xdf() == nullptr);
  }

  void importOfMissingDatabase() {
    Click("OptImport");
    const std::string pdb = Path("Gone.pdb");
    pickers_->Choose(pdb);
    Click("cmdInputSelect");
    Click("ComConvert");
    QCOMPARE(ui_->Texts(),
             std::vector<std::string>{"The Database file was not found.\rFile: " + pdb});
    // The log gives the bare file name after its leading blank, while the message box gives the
    // full path.
    QCOMPARE(Status(), std::string(" File not found: Gone.pdb\r\n"));
    // The window keeps its state and the definition made for the run.
    QVERIFY(State().OptImport.checked);
    QCOMPARE(State().txtInputFilename.text, pdb);
    QVERIFY(Xdf() != nullptr);
    QCOMPARE(Xdf()->PDBFilename(), pdb);
    // The data file name is derived from the database's: Gone.pdb gives Gone.txt in the same
    // folder. The definition's own file name stays empty below, as it was never saved.
    QCOMPARE(Xdf()->DataFilename(), Path("Gone.txt"));
    QVERIFY(Xdf()->Filename.empty());
  }

  void folderNamedLikeDatabaseIsNamedAFolder() {
    // The path exists, so a plain check for existence would let it through to the run; the folder
    // needs a check and a message of its own.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Folder.pdb")));
    Click("OptImport");
    pickers_->Choose(Path("Folder.pdb"));
    Click("cmdInputSelect");
    Click("ComConvert");
    QCOMPARE(ui_->Texts(),
             std::vector<std::string>{"This is a folder, not a Palm database.\rFolder: " +
                                      Path("Folder.pdb")});
    QVERIFY(StatusHas("Folder, not a database: Folder.pdb"));
    QVERIFY(!Exists(Path("Folder.txt")));
  }

  // A file of another kind picked as the database: the error box says what it is.
  void importOfAnotherKindOfFileNamesIt_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kind");
    // The length of 16 is given because the content holds NUL bytes: 8 signature bytes, 4 length
    // bytes and the 4 letters of IHDR. Without it the array would end at the first NUL, after 8
    // bytes.
    QTest::newRow("a PNG picture")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringLiteral("a PNG picture");
    QTest::newRow("a definition") << QByteArray::fromStdString(XdfText("/home/me/Palm/Orders.txt",
                                                                       "/home/me/Palm/Orders.pdb"))
                                  << QStringLiteral("a text file");
  }

  void importOfAnotherKindOfFileNamesIt() {
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    WriteFile(Path("Orders.pdb"), content.toStdString());
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    // Ready for an offer to write a definition; the checks on the last message below show that the
    // error box, not a confirmation, ended the run.
    ui_->answers.push_back(MsgResult::kYes);
    Click("ComConvert");
    QVERIFY(!ui_->messages.empty());
    QCOMPARE(ui_->messages.back().text, "Error: " + Path("Orders.pdb") + " is " +
                                            kind.toStdString() + ", not a Palm database (13)");
    QCOMPARE(ui_->messages.back().icon, MsgIcon::kStop);
    QVERIFY(!Exists(Path("Orders.txt")));
  }

  void exportOfMissingTextFile() {
    // Only the definition is written. It opens without its text file, so the absence is first
    // reported by Convert Now.
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    Click("OptExp");
    Click("ComConvert");
    QCOMPARE(ui_->Texts(), std::vector<std::string>{"The data text file was not found.\rFile: " +
                                                    Path("Orders.txt")});
    QVERIFY(StatusHas("File not found: Orders.txt"));
    // A refusal before the run keeps the choice and the definition, so the person can correct the
    // path and try again; a run that fails under way returns to the start state instead.
    QVERIFY(State().OptExp.checked);
    QVERIFY(Xdf() != nullptr);
    QVERIFY(!Exists(Path("Orders.pdb")));
  }

  void valueNotCarriedIsNamedInTheStatusLog() {
    // Qty takes whole numbers, so 3.5 is stored as 4 and the run goes on. The change is told in
    // the log with file, line, record and field.
    OpenExportOfOrders("\"Apple\",\"3.5\"\r\n");
    Click("ComConvert");
    QVERIFY(Exists(Path("Orders.pdb")));
    QVERIFY2(StatusHas("'" + Path("Orders.txt") +
                       "' line 1, record 1, field 'Qty': value '3.5' is no whole number; it is "
                       "stored as 4"),
             Status().c_str());
  }

  void settingsThatSpoilEveryValueAreRefused() {
    Settings settings;
    settings.regional.short_date = "YYYY-MM-DD";
    // Settings are handed over at construction, so the window from init has to be replaced. The
    // new one is built before the old one is destroyed, and both are given the same dialogs and
    // pickers.
    form_ = std::make_unique<QLMTForm>(settings, *ui_, pickers_.get());
    form_->show();
    OpenExportOfOrders();
    Click("ComConvert");
    QVERIFY(!Exists(Path("Orders.pdb")));
    // One message for the whole run, not one for each value that would be spoiled.
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kStop);
    // With position 0, rfind can match only at the very beginning, so this is a starts-with check
    // that leaves the rest of the message open. Other tests here use the same form.
    QVERIFY(ui_->messages[0].text.rfind("DUVODUVO_SHORT_DATE: the date pattern 'YYYY-MM-DD'", 0) ==
            0);
    QVERIFY(Status().find("DUVODUVO_SHORT_DATE") != std::string::npos);
  }

  void exportAsksNothingAndReturnsToStart() {
    MakeDatabase();
    // MakeDatabase exported through the window: no question, back in the start state.
    QVERIFY(Question() == nullptr);
    ExpectStart();
    QVERIFY(Status().rfind("Opening XDF File\r\n", 0) == 0);
  }

  void exportAfterMovingDestinationStillAsksNothing() {
    WriteFile(Path("Orders.txt"), kData);
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    Click("OptExp");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    pickers_->Choose(Path("out"));
    Click("cmdDestSelect");
    // Guards the point of the test: the definition really has unsaved changes, and an export still
    // does not offer to save them, whereas an import does.
    QVERIFY(Xdf()->IsChanged);
    Click("ComConvert");
    QVERIFY(Exists(Path("out") + "/Orders.pdb"));
    QVERIFY(Question() == nullptr);
    ExpectStart();
  }

  void importWithoutDefinitionYesWritesDefinition() {
    MakeDatabase();
    // The files left by MakeDatabase must go, or the checks for their existence below would pass
    // without the import having written anything.
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.txt"))));
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    ui_->answers.push_back(MsgResult::kYes);
    Click("ComConvert");
    QVERIFY(Exists(Path("Orders.txt")));
    QCOMPARE(ReadFile(Path("Orders.txt")), std::string(kData));
    const auto* question = Question();
    QVERIFY(question != nullptr);
    const std::string xdf = Path("Orders.xdf");
    QCOMPARE(question->text, "A transfer definition file (" + xdf +
                                 ") will be nessessary\rto convert '" + Path("Orders.txt") +
                                 "' back to a Palm Database.\rWould you like for this file to be "
                                 "created now?");
    QCOMPARE(question->icon, MsgIcon::kQuestion);
    QCOMPARE(question->buttons, MsgButtons::kYesNo);
    QVERIFY(Exists(xdf));
    QCOMPARE(ui_->messages.back().text,
             "Transfer Definition file (" + xdf + ") created successfully.");
    QVERIFY(StatusHas("XDF file created: Orders.xdf"));
    ExpectStart();
    // The definition written describes the database's two fields; the three-letter name
    // keeps its NUL padding.
    const std::string saved = ReadFile(xdf);
    // The length is given because of the NUL inside the literal: 6 characters for "Name", 3 for
    // ,0, then 6 for the padded "Qty", 2 for ,4 and 2 for the line end make 19.
    const std::string fields("\"Name\",0,\"Qty\0\",4\r\n", 19);
    // Without this check a shorter file would make the subtraction below wrap around, and substr
    // would throw.
    QVERIFY(saved.size() >= fields.size());
    QCOMPARE(saved.substr(saved.size() - fields.size()), fields);
  }

  void importWithoutDefinitionNoWritesNothing() {
    MakeDatabase();
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    // The CSV name differs from the Orders.txt left by MakeDatabase, so finding Orders.csv later
    // proves that this import wrote it.
    Click("chkCSV");
    ui_->answers.push_back(MsgResult::kNo);
    Click("ComConvert");
    QVERIFY(Question() != nullptr);
    QVERIFY(Exists(Path("Orders.csv")));
    QVERIFY(!Exists(Path("Orders.xdf")));
    QVERIFY(Status().find("XDF file") == std::string::npos);
    ExpectStart();
  }

  void importWithUnchangedDefinitionAsksNothing() {
    MakeDatabase();
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    // Opening the definition has already selected import, so the test does not click OptImport.
    QVERIFY(State().OptImport.checked);
    Click("ComConvert");
    QVERIFY(Question() == nullptr);
    ExpectStart();
  }

  void importWithChangedDefinitionOffersResave() {
    MakeDatabase();
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    // Ticking the box changes the data file name from Orders.txt to Orders.csv, which is enough to
    // mark the definition as changed.
    Click("chkCSV");
    QVERIFY(Xdf()->IsChanged);
    ui_->answers.push_back(MsgResult::kYes);
    Click("ComConvert");
    const auto* question = Question();
    QVERIFY(question != nullptr);
    QCOMPARE(question->text,
             std::string("Your Definition file has changed.  Do you want to re-save it?"));
    QVERIFY(StatusHas("XDF file re-saved: Orders.xdf"));
    QVERIFY(Exists(Path("Orders.csv")));
    // The definition starts with the quoted data file name, so the new extension there shows that
    // the change reached the disk.
    QVERIFY(ReadFile(Path("Orders.xdf")).rfind("\"" + Path("Orders.csv") + "\"\r\n", 0) == 0);
    ExpectStart();
  }

  void closeQuestionCancelKeepsWindow() {
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    pickers_->Choose(Path("out"));
    Click("cmdDestSelect");
    // Kept to show at the end that neither Cancel nor No touched the file, although the
    // destination was changed in the window.
    const std::string before = ReadFile(Path("Orders.xdf"));

    ui_->answers.push_back(MsgResult::kCancel);
    Click("CmdEnd");
    QVERIFY(form_->isVisible());
    QVERIFY(Xdf() != nullptr);
    QCOMPARE(ui_->messages.size(), size_t{1});
    QCOMPARE(ui_->messages[0].text,
             std::string("The current Definition file has been edited.  Do you want to re-save?"));
    QCOMPARE(ui_->messages[0].buttons, MsgButtons::kYesNoCancel);
    QCOMPARE(ui_->messages[0].icon, MsgIcon::kQuestion);

    // Cancel used up its answer and left the change unsaved, so the second close needs an answer
    // of its own.
    ui_->answers.push_back(MsgResult::kNo);
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(ReadFile(Path("Orders.xdf")), before);
  }

  void closeQuestionYesSaves() {
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    Click("chkCSV");
    ui_->answers.push_back(MsgResult::kYes);
    // close() returns true only when the window accepts the close, so the save has to succeed
    // within this call.
    QVERIFY(form_->close());
    QCOMPARE(ui_->messages.back().text, std::string("Definition file has been updated."));
    QCOMPARE(ui_->messages.back().icon, MsgIcon::kNone);
    QVERIFY(ReadFile(Path("Orders.xdf")).find(Path("Orders.csv")) != std::string::npos);
  }

  void closeWithoutChangesAsksNothing() {
    WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    QVERIFY(form_->close());
    QVERIFY(ui_->messages.empty());
  }

  void failedSaveOnCloseKeepsWindowOpen() {
    // A second folder, so that it can be removed without taking away dir_, which the other paths
    // of the test use.
    QTemporaryDir doomed;
    const std::string xdf = Join(doomed.path(), "Orders.xdf");
    WriteFile(xdf, XdfText(Path("Orders.txt"), Path("Orders.pdb")));
    pickers_->Choose(xdf);
    Click("cmdXdfSelect");
    Click("chkCSV");
    QVERIFY(doomed.remove());  // the definition's folder is gone: Save must fail
    ui_->answers.push_back(MsgResult::kYes);
    // Closing after a failed save would lose the edit, so the window must refuse to close even
    // though the answer was Yes.
    QVERIFY(!form_->close());
    QVERIFY(form_->isVisible());
    QCOMPARE(ui_->messages.back().icon, MsgIcon::kStop);
    QVERIFY(ui_->messages.back().text.rfind("The Definition file could not be saved.\rFile: " + xdf,
                                            0) == 0);
    // Declining the save is the way out when it cannot work: the window closes without trying
    // again.
    ui_->answers.push_back(MsgResult::kNo);
    QVERIFY(form_->close());
  }

  void failedSaveAfterImportReportsAndReturnsToStart() {
    MakeDatabase();
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    // Moving the destination moves the proposed definition too: it is to be written as
    // out/Orders.xdf, beside the text file.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    pickers_->Choose(Path("out"));
    Click("cmdDestSelect");
    ui_->answers.push_back(MsgResult::kYes);
    // A folder takes the definition's place beside the text file: the run works, the save
    // cannot replace a folder.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out/Orders.xdf")));
    Click("ComConvert");
    QVERIFY(Exists(Path("out") + "/Orders.txt"));
    QVERIFY(Question() != nullptr);
    QVERIFY(Status().find("XDF file created") == std::string::npos);
    bool reported = false;
    for (const auto& m : ui_->messages) {
      // The whole list is searched, since the report need not be the last message; |= keeps a hit
      // once it is found.
      reported |= m.text.rfind("The Definition file could not be saved.", 0) == 0;
    }
    QVERIFY(reported);
    // Unlike a failed save on close, this one does not hold the window in its state: the import
    // itself has succeeded and its text file stays.
    ExpectStart();
  }

  void failedRunsOfferNoDefinition_data() {
    QTest::addColumn<bool>("importing");
    QTest::newRow("import of a damaged database") << true;
    QTest::newRow("export into a missing folder") << false;
  }

  void failedRunsOfferNoDefinition() {
    QFETCH(bool, importing);
    if (importing) {
      WriteFile(Path("Orders.pdb"), "not a Palm database at all");
      Click("OptImport");
      pickers_->Choose(Path("Orders.pdb"));
      Click("cmdInputSelect");
    } else {
      WriteFile(Path("Orders.txt"), kData);
      WriteFile(Path("Orders.xdf"), XdfText(Path("Orders.txt"), Path("Orders.pdb")));
      pickers_->Choose(Path("Orders.xdf"));
      Click("cmdXdfSelect");
      Click("OptExp");
      // A new destination changes the definition: a working run would offer to re-save it.
      QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("gone")));
      pickers_->Choose(Path("gone"));
      Click("cmdDestSelect");
      QVERIFY(Xdf()->IsChanged);
      // Removed only after it was picked, so the choice is accepted and the failure comes from the
      // run itself.
      QVERIFY(QDir(dir_->path()).rmdir(QStringLiteral("gone")));
    }
    const std::string xdf_before = ReadFile(Path("Orders.xdf"));
    // Were a definition offered after all, this Yes would accept it, and the checks on the
    // question, the file and the log would show it.
    ui_->answers.push_back(MsgResult::kYes);
    Click("ComConvert");
    QVERIFY(!ui_->messages.empty());
    QCOMPARE(ui_->messages.back().icon, MsgIcon::kStop);
    QVERIFY(Question() == nullptr);
    QCOMPARE(ReadFile(Path("Orders.xdf")), xdf_before);  // nothing written or re-saved
    QVERIFY(Status().find("XDF file") == std::string::npos);
    ExpectStart();
  }

  void bundledExampleRoundTrip() {
    // What a person does with the example: import it, keep the definition, export it back
    // into another folder, and import that again: the text must come out the same.
    const QString examples = QDir::cleanPath(QStringLiteral(QM_FIXTURES_DIR "/../../examples"));
    // The example is part of the source tree: its absence is a fault, not a reason to skip.
    QVERIFY2(QFileInfo::exists(examples + QStringLiteral("/notes.pdb")),
             qPrintable(QStringLiteral("no bundled example in ") + examples));
    const std::string pdb = Path("notes.pdb");
    // Imported from a copy, because the text, pictures and definition are written beside the
    // database and must not land in the source tree.
    QVERIFY(QFile::copy(examples + QStringLiteral("/notes.pdb"), QString::fromStdString(pdb)));

    Click("OptImport");
    pickers_->Choose(pdb);
    Click("cmdInputSelect");
    ui_->answers.push_back(MsgResult::kYes);
    Click("ComConvert");
    QVERIFY2(Exists(Path("notes.xdf")), Status().c_str());
    const std::string first = ReadFile(Path("notes.txt"));
    QVERIFY(first.find("notes-Pict-00001.bmp") != std::string::npos);
    QVERIFY(Exists(Path("notes-Pict-00001.bmp")));

    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("back")));
    const std::string back = Path("back");
    pickers_->Choose(Path("notes.xdf"));
    Click("cmdXdfSelect");
    Click("OptExp");
    pickers_->Choose(back);
    Click("cmdDestSelect");
    Click("ComConvert");
    QVERIFY2(Exists(back + "/notes.pdb"), Status().c_str());

    Click("OptImport");
    pickers_->Choose(back + "/notes.pdb");
    Click("cmdInputSelect");
    ui_->answers.push_back(MsgResult::kNo);
    Click("ComConvert");
    QString second = QString::fromStdString(ReadFile(back + "/notes.txt"));
    // The second text can name files in the folder back, where the first names them in the test's
    // folder. Replacing one path by the other leaves only real differences:
    // <folder>/back/notes-Pict-00001.bmp becomes <folder>/notes-Pict-00001.bmp.
    second.replace(QString::fromStdString(back), dir_->path());
    QCOMPARE(second, QString::fromStdString(first));
    // Catches an error box from any of the three runs, even when the texts agree.
    for (const auto& m : ui_->messages) QVERIFY2(m.icon != MsgIcon::kStop, m.text.c_str());
  }

  void spreadsheetCsvBothWays() {
    MakeDatabase();
    // Taken before the file is removed below, as the reference for the database built from the CSV
    // file.
    const std::string database = ReadFile(Path("Orders.pdb"));
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    Click("chkCSV");
    Click("chkUtf8");
    QCOMPARE(State().txtDestFilename.text, Path("Orders.csv"));
    ui_->answers.push_back(MsgResult::kYes);  // write the definition
    Click("ComConvert");
    // With the UTF-8 box the file starts with the byte order mark EF BB BF and a line of field
    // names, and only the value with a comma is quoted. Without the box, neither mark nor names
    // are written and the values of this data are all quoted.
    QCOMPARE(ReadFile(Path("Orders.csv")),
             std::string("\xEF\xBB\xBFName,Qty\r\nApple,3\r\n\"Pear, green\",5\r\n"));
    // Back through the definition just written, which names the CSV file.
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.pdb"))));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    Click("OptExp");
    QVERIFY(State().chkUtf8.enabled);
    Click("chkUtf8");
    Click("ComConvert");
    // The same database, the clock's bytes aside: the dates, the unique-ID seed and each
    // record's unique ID.
    const auto without_clock = [](std::string pdb) {
      if (pdb.size() < 78) return pdb;
      for (std::size_t i = 36; i < 48; ++i) pdb[i] = '\0';
      for (std::size_t i = 68; i < 72; ++i) pdb[i] = '\0';
      // Only the low byte of the two-byte, big-endian record count is read, which holds for up to
      // 255 records; this database has two.
      const std::size_t records = static_cast<unsigned char>(pdb[77]);
      // Entries of 8 bytes follow the 78-byte header, so 86 + 8 * r is the end of entry r and a
      // file cut short is never written past its end. For r = 1 the entry ends at 94 and its ID
      // bytes are 91 to 93.
      for (std::size_t r = 0; r < records && 86 + 8 * r <= pdb.size(); ++r) {
        for (std::size_t i = 5; i < 8; ++i) pdb[78 + 8 * r + i] = '\0';
      }
      return pdb;
    };
    QCOMPARE(without_clock(ReadFile(Path("Orders.pdb"))), without_clock(database));
  }

  // Text beyond ASCII goes out as UTF-8 and comes back in the database's code page
  // (windows-1252): the window's UTF-8 box, both ways.
  void utf8BoxCarriesNonAsciiTextBothWays() {
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the letter e is one.
    MakeDatabase(
        "\"M\xFCller, Gr\xFC\xDF"
        "e\",\"3\"\r\n\"Caf\xE9\",\"5\"\r\n");
    const std::string database = ReadFile(Path("Orders.pdb"));
    QVERIFY(database.find("M\xFCller, Gr\xFC\xDF"
                          "e") != std::string::npos);
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    Click("chkCSV");
    Click("chkUtf8");
    ui_->answers.push_back(MsgResult::kYes);  // write the definition
    Click("ComConvert");
    // The same letters in the other encoding: FC becomes C3 BC, DF becomes C3 9F and E9 becomes C3
    // A9. The first name keeps its quotes for the comma; the second needs none.
    QCOMPARE(ReadFile(Path("Orders.csv")),
             std::string("\xEF\xBB\xBFName,Qty\r\n\"M\xC3\xBCller, Gr\xC3\xBC\xC3\x9F"
                         "e\",3\r\n"
                         "Caf\xC3\xA9,5\r\n"));
    // A UTF-8 file of other text goes into the database in windows-1252.
    WriteFile(Path("Orders.csv"), "Qty,Name\r\n7,\xC3\x84pfel \xC3\xA0 la cr\xC3\xA8me\r\n");
    // The CSV file just written has no byte order mark and puts Qty before Name, the reverse of
    // the database, so its text reaches the Name field only when columns are matched by the header
    // line.
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.pdb"))));
    pickers_->Choose(Path("Orders.xdf"));
    Click("cmdXdfSelect");
    Click("OptExp");
    Click("chkUtf8");
    Click("ComConvert");
    // The NUL that ends the stored text is added as a character, since one inside the literal
    // would end the string there unnoticed.
    QVERIFY2(ReadFile(Path("Orders.pdb")).find(std::string("\xC4pfel \xE0 la cr\xE8me") + '\0') !=
                 std::string::npos,
             Status().c_str());
  }

  // A database dropped on the window while the CSV box is ticked keeps it: the data file
  // is a .csv.
  void databaseDroppedWhileCsvIsTicked() {
    MakeDatabase();
    QVERIFY(QFile::remove(QString::fromStdString(Path("Orders.xdf"))));
    Click("OptImport");
    // Ticked before any database is chosen, so the drop has to derive the .csv name from a box
    // that is already set.
    Click("chkCSV");
    QVERIFY(DropOnWindow(*form_, Path("Orders.pdb")));
    QVERIFY(State().chkCSV.checked);
    QCOMPARE(State().txtInputFilename.text, Path("Orders.pdb"));
    QCOMPARE(State().txtDestFilename.text, Path("Orders.csv"));
    ui_->answers.push_back(MsgResult::kNo);  // no definition
    Click("ComConvert");
    // Without the UTF-8 box a .csv file holds the same bytes as the .txt file would.
    QCOMPARE(ReadFile(Path("Orders.csv")), std::string(kData));
    ExpectStart();
  }

  // A file dropped while a run is busy is refused and changes nothing of the run.
  void dropDuringARunIsRefused() {
    // Other.xdf really exists, so its refusal is not due to a missing file.
    WriteFile(Path("Other.xdf"), XdfText(Path("Other.txt"), Path("Other.pdb")));
    OpenExportOfOrders();
    ui_->let_events_through = true;
    int drops = 0;
    bool taken = false;
    ui_->during_events = [&] {
      // Drops are tried only the first time events are let through; later passes are merely
      // counted.
      if (drops++ > 0) return;
      // The chain goes on only while drops are refused, so all three are tried when the window
      // behaves. The last one calls the controller directly, which must refuse by itself and not
      // rely on the window.
      taken = DropOnWindow(*form_, Path("Other.xdf")) || DropOnWindow(*form_, Path("Other.pdb")) ||
              form_->Controller().DropFile(Path("Other.pdb"));
    };
    Click("ComConvert");
    QVERIFY2(drops > 0, "the export run let no events through");
    QVERIFY(!taken);
    QVERIFY2(Exists(Path("Orders.pdb")), Status().c_str());
    QVERIFY(!Exists(Path("Other.pdb")));
    ExpectStart();
  }

  void csvWithoutUtf8StaysClassic() {
    MakeDatabase();
    Click("OptImport");
    pickers_->Choose(Path("Orders.pdb"));
    Click("cmdInputSelect");
    // The UTF-8 box stays unticked: the CSV box alone changes the file's extension, not its
    // contents.
    Click("chkCSV");
    ui_->answers.push_back(MsgResult::kNo);
    Click("ComConvert");
    QCOMPARE(ReadFile(Path("Orders.csv")), std::string(kData));
  }

  void convertNowIsNotReenteredWhileBusy() {
    OpenExportOfOrders();
    ui_->let_events_through = true;
    int clicks = 0;
    bool busy_then = false;
    // Called from inside the run whenever it lets events through, so these clicks arrive while the
    // outer Convert Now is still on the stack; a second run started here would work on the same
    // definition and files.
    ui_->during_events = [&] {
      ++clicks;
      busy_then = form_->Controller().Busy();
      Click("ComConvert");
      Click("OptImport");
      Click("cmdXdfSelect");
      // The window must survive this request, as the run is still using it. The close is only
      // remembered, and the last check of the test keeps the event loop turning until it has been
      // carried out.
      form_->close();
    };
    Click("ComConvert");
    // The run passes events on while it works: none would mean a frozen window.
    QVERIFY2(clicks > 0, "the export run let no events through");
    QVERIFY(busy_then);
    // The one request is from opening the definition, so the picker button pressed during the run
    // opened nothing.
    QVERIFY(pickers_->requests.size() == 1);  // only the first definition picker
    QVERIFY(Exists(Path("Orders.pdb")));
    QVERIFY(Status().find("File not found") == std::string::npos);
    ExpectStart();
    // The close that arrived during the run is carried out afterwards.
    QTRY_VERIFY(!form_->isVisible());
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included after the class, as the next line does.
QTEST_MAIN(ConvertNowTest)
#include "convert_now_test.moc"
