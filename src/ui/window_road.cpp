#include "ui/window_road.h"

#include <QApplication>
#include <cstdlib>
#include <iostream>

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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmate File Conversion Utility"));
  QtUserInterface qt_ui;
  // The window program's settings, read once and passed to the conversions it runs.
  QLMTForm form(Settings::FromEnvironment(), qt_ui);
  form.show();
  return QApplication::exec();
}

}  // namespace quillmate
