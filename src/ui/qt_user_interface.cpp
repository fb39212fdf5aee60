/*
 * Serves the program's message boxes, text prompts, wait cursor and event pumping through Qt
 * Widgets, so a QApplication must exist before use. A message box call turns the program's icon
 * and button choices into Qt's, blocks in a modal dialog, then turns the button pressed back into
 * a MsgResult. Both dialogs attach to the window in use and share the same caption and line break
 * rules.
 */
#include "ui/qt_user_interface.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

namespace quillmate {
namespace {

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::kInformation:
      return QMessageBox::Information;
    case MsgIcon::kQuestion:
      return QMessageBox::Question;
    case MsgIcon::kStop:
      return QMessageBox::Critical;
    case MsgIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// While a run shows the wait cursor, a message box still gets the ordinary arrow.
class ArrowCursorScope {
 public:
  // Qt keeps override cursors on a stack, so active_ remembers whether an arrow was pushed and the
  // destructor pops exactly that one. With no override cursor in force, neither touches the stack.
  ArrowCursorScope() : active_(QApplication::overrideCursor() != nullptr) {
    if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ArrowCursorScope() {
    if (active_) QApplication::restoreOverrideCursor();
  }
  ArrowCursorScope(const ArrowCursorScope&) = delete;
  ArrowCursorScope& operator=(const ArrowCursorScope&) = delete;

 private:
  bool active_;
};

// A dialog opened over another modal one must belong to it, or it could end up behind a window
// that blocks input. The result is null when no window is active, and the dialog then has no
// parent.
QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

}  // namespace

QString MessageBoxText(const std::string& text) {
  QString result = QString::fromStdString(text);
  // Pairs go first: replacing lone CRs first would turn one CR LF into two line breaks.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

QString MessageBoxTitle(const std::string& title) {
  return QString::fromStdString(title.empty() ? std::string(kAppTitle) : title);
}

MsgResult QtUserInterface::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                      const std::string& title) {
  QMessageBox box(ToQtIcon(icon), MessageBoxTitle(title), MessageBoxText(text),
                  QMessageBox::NoButton, DialogOwner());
  box.setObjectName(QStringLiteral("MsgBox"));
  switch (buttons) {
    case MsgButtons::kOk:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MsgButtons::kYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case MsgButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      // Escape or closing the box counts as Cancel here, so it cannot be taken for a No.
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  ArrowCursorScope arrow;
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgResult::kYes;
    case QMessageBox::No:
      return MsgResult::kNo;
    case QMessageBox::Cancel:
      return MsgResult::kCancel;
    case QMessageBox::Ok:
      return MsgResult::kOk;
    default:
      break;
  }
  // Closed some other way: the answer that commits to nothing.
  switch (buttons) {
    case MsgButtons::kOk:
      return MsgResult::kOk;
    case MsgButtons::kYesNo:
      return MsgResult::kNo;
    case MsgButtons::kYesNoCancel:
      break;
  }
  return MsgResult::kCancel;
}

std::string QtUserInterface::Prompt(const std::string& prompt, const std::string& title) {
  ArrowCursorScope arrow;
  bool ok = false;
  const QString answer =
      QInputDialog::getText(DialogOwner(), MessageBoxTitle(title), MessageBoxText(prompt),
                            QLineEdit::Normal, QString(), &ok);
  // Cancelling gives the same empty string as confirming an empty answer, so callers cannot tell
  // the two apart.
  return ok ? answer.toStdString() : std::string();
}

// Calls nest: after true, true, false the depth is 1 and the wait cursor stays. A false at depth 0
// does nothing, so it cannot pop an override cursor that was set elsewhere.
void QtUserInterface::SetWaitCursor(bool waiting) {
  if (waiting) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++wait_depth_;
  } else if (wait_depth_ > 0) {
    QApplication::restoreOverrideCursor();
    --wait_depth_;
  }
}

void QtUserInterface::ProcessPendingEvents() {
  QApplication::processEvents();
}

}  // namespace quillmate
