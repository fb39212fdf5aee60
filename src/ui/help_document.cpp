/*
 * Opens the user manual by handing the program's folder and the desktop's file opener to the
 * general form of ShowHelpDocument.
 */
#include "ui/help_document.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "util/platform/files.h"

namespace quillmate {

bool OpenWithDesktop(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void ShowHelpDocument(UserInterface& ui) {
  ShowHelpDocument(ProgramFolder(), OpenWithDesktop, ui);
}

}  // namespace quillmate
