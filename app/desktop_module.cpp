// The desktop program as the module libcorvane_desktop.so, which the corvane executable loads
// when no headless command is asked for.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/load_driver.h"
#include "desktop_entry.h"
#include "dialogs/setup_dialog.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process with abort() when no platform plugin can open a display: a core dump
// and exit 134 for what is only a missing or unreachable display. While the application is
// being made, that fatal message is turned into one plain line and exit status 1; Qt's other
// messages (the plugin's own reason among them) still pass as Qt prints them.
void startUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    qtHandler(type, context, text);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string where = display && *display ? std::string("DISPLAY is ") + display : "DISPLAY is not set";
  if (wayland && *wayland) where += std::string(", WAYLAND_DISPLAY is ") + wayland;
  std::fprintf(stderr,
               "corvane: the desktop program cannot open a display (%s); the commands dump, render and table "
               "run without one\n",
               where.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int corvaneDesktopMain(int argc, char** argv,
                                                                         const char* mapPath) {
  qtHandler = qInstallMessageHandler(startUpMessage);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  QCoreApplication::setApplicationName("Corvane");
  corvane::desktop::MainWindow window;
  window.showAtStart();
  corvane::desktop::LoadDriver desktop(window, corvane::dialogs::desktopProgramSettings(CORVANE_EXAMPLES_DIR));
  desktop.start(mapPath);
  return app.exec();
}
