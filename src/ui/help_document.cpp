#include "ui/help_document.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "util/file_names.h"
#include "util/platform/files.h"
#include "util/platform/user_interface.h"

namespace quillmate {

bool OpenWithDesktop(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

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
