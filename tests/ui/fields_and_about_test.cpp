// The field list and the About box.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "form/field_list_lines.h"
#include "form/version_text.h"
#include "ui/frm_about.h"
#include "ui/frm_fields.h"
#include "ui_test_support.h"
#include "version_info.h"

using namespace quillmate;
using namespace quillmate::testing;

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot it is named after. The text functions are compared directly, while the two windows are
// shown and their controls looked up by object name. Definitions and windows are locals, so
// nothing carries over between slots.
class FieldsAndAboutTest : public QObject {
  Q_OBJECT

 private slots:
  void lines() {
    qmXDF xdf;
    xdf.SetNumFields(3);
    xdf.SetFieldNames(1, "Name");
    xdf.SetFieldTypes(1, 0);
    xdf.SetFieldNames(2, "Qt");
    xdf.SetFieldTypes(2, 6);
    xdf.SetFieldNames(3, "Sign");
    xdf.SetFieldTypes(3, 5);
    // Names shorter than four characters are padded with NULs, so "Qt" is followed by two. The
    // explicit length, 3+1+2+2+1+5 = 14, keeps them: built from a plain literal, the string would
    // end at the first NUL.
    const std::vector<std::string> expected = {
        "001\tName\tAlphaNumeric", std::string("002\tQt\0\0\tAlarm", 14), "003\tSign\tDINK"};
    QCOMPARE(FieldListLines(xdf), expected);
  }

  void typeNames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    const char* names[] = {"AlphaNumeric", "Boolean", "Date", "Time", "DIcon", "DINK", "Alarm"};
    for (int code = 0; code < 7; ++code) {
      QTest::newRow(names[code]) << code << QString::fromLatin1(names[code]);
    }
    // Codes outside 0 to 6 must still give a text, with the number in brackets.
    QTest::newRow("unknown") << 9 << QStringLiteral("Unknown (9)");
    QTest::newRow("negative") << -1 << QStringLiteral("Unknown (-1)");
  }

  void typeNames() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(FieldTypeName(static_cast<std::int16_t>(code))), name);
  }

  void numbersKeepTheirLastThreeDigits() {
    qmXDF xdf;
    xdf.SetNumFields(1000);
    const std::vector<std::string> lines = FieldListLines(xdf);
    QCOMPARE(lines.size(), size_t{1000});
    // Fields count from 1 but the vector from 0, so index 41 holds field 42. Index 999 holds field
    // 1000, whose number is cut to "000".
    QCOMPARE(lines[41].substr(0, 4), std::string("042\t"));
    QCOMPARE(lines[999].substr(0, 4), std::string("000\t"));
  }

  void fieldWindow() {
    qmXDF xdf;
    xdf.SetNumFields(2);
    // Field 1 gets no type here; the list is expected to show it as type 0, AlphaNumeric.
    xdf.SetFieldNames(1, "Cust");
    xdf.SetFieldNames(2, "Da");
    xdf.SetFieldTypes(2, 2);
    frmFields fields;
    fields.XDF = &xdf;
    fields.show();
    QCOMPARE(fields.windowTitle(), QStringLiteral("Field Structure"));
    QCOMPARE(Find<QLabel>(fields, "Label1")->text(),
             QStringLiteral("(FieldNo, Field Name, Field Type)"));
    auto* list = Find<QListWidget>(fields, "lstFields");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("001\tCust\tAlphaNumeric"));
    // The padding NULs of a short name are not shown.
    QCOMPARE(list->item(1)->text(), QStringLiteral("002\tDa\tDate"));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->font().fixedPitch());
    auto* ok = Find<QPushButton>(fields, "cmdOK");
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!fields.isVisible());
  }

  void emptyDefinitionListsNothing() {
    qmXDF xdf;
    frmFields fields;
    fields.XDF = &xdf;
    fields.show();
    auto* list = Find<QListWidget>(fields, "lstFields");
    QCOMPARE(list->count(), 0);
    // With no rows there is nothing to select, unlike above, where row 0 is current.
    QCOMPARE(list->currentRow(), -1);
  }

  void versionText() {
    QCOMPARE(VersionText(6, 0, 40, "SP9"), std::string("Version 6.0 build 40 SP9"));
    QCOMPARE(VersionText(6, 1, 7, "SP1"), std::string("Version 6.1 build 7 SP1"));
    // This build's record is the project's version: 6.0.40 reads "Version 6.0 build 40".
    const QStringList parts = QStringLiteral(QM_PROJECT_VERSION).split(QLatin1Char('.'));
    // QCOMPARE leaves the slot on a mismatch, so parts[2] is not read from a shorter list.
    QCOMPARE(parts.size(), 3);
    const QString expected =
        QStringLiteral("Version %1.%2 build %3 ").arg(parts[0], parts[1], parts[2]);
    // The space that ends the expected text keeps build 40 from matching 400, and whatever follows
    // it is left open.
    QVERIFY2(QString::fromStdString(VersionText()).startsWith(expected),
             qPrintable(QString::fromStdString(VersionText())));
  }

  void aboutBox() {
    frmAbout about;
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About DUVODuvoert"));
    QCOMPARE(Find<QLabel>(about, "Label2")->text(),
             QStringLiteral("Quillmate File Conversion Utility"));
    QCOMPARE(Find<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 6.0 build 40 SP9"));
    QVERIFY(Find<QWidget>(about, "Image1") != nullptr);
    QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::black));
    auto* ok = Find<QPushButton>(about, "cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // The key goes to the window itself, so Escape must close it without a click on OK.
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());
  }
};

QTEST_MAIN(FieldsAndAboutTest)
#include "fields_and_about_test.moc"
