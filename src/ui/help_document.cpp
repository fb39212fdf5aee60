#include "ui/help_document.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h comes first.
#include <shellapi.h>

#include <QApplication>
#include <QWidget>
#endif

#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace quillmate {

#ifdef Q_OS_WIN
// The shell's "open" verb, owned by the window in front, as the program always has; a
// result above 32 means a program took the document.
bool OpenWithDesktop(const std::string& path) {
  const QWidget* front = QApplication::activeWindow();
  const HWND owner = front != nullptr ? reinterpret_cast<HWND>(front->winId()) : nullptr;
  const std::wstring wide = QString::fromStdString(path).toStdWString();
  const HINSTANCE result =
      ::ShellExecuteW(owner, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
#else
bool OpenWithDesktop(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
#endif

void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open) {
  const std::string manual = JoinPath(program_folder, kManualFileName);
  if (!OrdinaryFileExists(manual)) {
    Ui().MessageBox("Install Adobe Acrobat Reader to read:" + manual, MsgIcon::kInformation,
                    MsgButtons::kOk, "");
    return;
  }
  open(manual);
}

void ShowHelpDocument() {
  ShowHelpDocument(ProgramFolder(), OpenWithDesktop);
}

}  // namespace quillmate
