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

std::vector<std::string> ManualPlaces(const std::string& program_folder) {
  // The parent is named plainly ("/usr", not "/usr/bin/..") so the message reads well.
  const std::string without_separator = JoinPath(program_folder, "");
  std::string parent = FolderOf(without_separator.substr(0, without_separator.size() - 1));
  if (parent.empty()) parent = JoinPath(program_folder, "..");
  const std::string installed = JoinPath(JoinPath(JoinPath(parent, "share"), "doc"), "duvoduvo");
  return {JoinPath(program_folder, kManualFileName), JoinPath(installed, kManualFileName)};
}

void ShowHelpDocument(const std::string& program_folder, const DocumentOpener& open,
                      UserInterface& ui) {
  const std::vector<std::string> places = ManualPlaces(program_folder);
  for (const std::string& manual : places) {
    if (OrdinaryFileExists(manual)) {
      open(manual);
      return;
    }
  }
  std::string text = "The manual " + std::string(kManualFileName) + " was not found. Looked at:";
  for (const std::string& place : places) text += "\n" + place;
  ui.MessageBox(text, MsgIcon::kInformation, MsgButtons::kOk, "");
}

void ShowHelpDocument(UserInterface& ui) {
  ShowHelpDocument(ProgramFolder(), OpenWithDesktop, ui);
}

}  // namespace quillmate
