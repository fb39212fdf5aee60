#include "ui/window_road.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ui/qlmt_form.h"
#include "ui/qt_user_interface.h"
#include "util/platform/user_interface.h"
#include "util/settings.h"

namespace quillmate {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// What the window cannot open on, for the message: the display named, or Qt's platform.
std::string DisplayName() {
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    if (Set(name)) return std::string(name) + "=" + std::getenv(name);
  }
  return "no display";
}

QtMessageHandler qt_handler = nullptr;

// Qt ends the process with abort() when no platform plugin can start (a display that
// cannot be reached, a platform it lacks): that failure is said as the program's own and
// ends with status 1, as without a display. Other messages go on to Qt's handler.
void FailWithoutWindow(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (qt_handler != nullptr) {
      qt_handler(type, context, text);
    } else {
      std::cerr << text.toStdString() << "\n";
    }
    return;
  }
  std::cerr << "duvoduvo: the window cannot open on " << DisplayName()
            << ": the display cannot be reached, or Qt cannot use it.\nConvert on the command line "
               "instead: duvoduvo -i FILE.pdb, duvoduvo -i "
               "FILE.xdf, duvoduvo -e FILE.xdf (duvoduvo -? shows the usage).\n"
            << std::flush;
  std::_Exit(1);
}

}  // namespace

bool WindowCanBeShown() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
#endif
}

int RunWindowRoad(int argc, char** argv) {
  if (!WindowCanBeShown()) {
    std::cerr << "duvoduvo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                 "not set).\n"
                 "Start it from a desktop session, or convert on the command line: "
                 "duvoduvo -i FILE.pdb, duvoduvo -i FILE.xdf, duvoduvo -e FILE.xdf "
                 "(duvoduvo -? shows the usage).\n";
    return 1;
  }
  qt_handler = qInstallMessageHandler(FailWithoutWindow);
  QApplication app(argc, argv);
  qInstallMessageHandler(qt_handler);  // the display opened: Qt's own handling from here
  QApplication::setApplicationName(QStringLiteral("Quillmate File Conversion Utility"));
  QtUserInterface qt_ui;
  // The window program's settings, read once and passed to the conversions it runs.
  QLMTForm form(Settings::FromEnvironment(), qt_ui);
  form.show();
  return QApplication::exec();
}

}  // namespace quillmate
