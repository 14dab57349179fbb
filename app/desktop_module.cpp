// The desktop program as the module libcorvane_desktop.so, which the corvane executable loads
// when no headless command is asked for.
#include <QApplication>

#include "desktop/desktop.h"
#include "desktop_entry.h"
#include "load/dialogs/setup_dialog.h"

extern "C" __attribute__((visibility("default"))) int corvaneDesktopMain(int argc, char** argv,
                                                                         const char* mapPath) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("Corvane");
  corvane::desktop::MainWindow window;
  window.showAtStart();
  corvane::Desktop desktop(window, corvane::loaddialogs::desktopProgramSettings(CORVANE_EXAMPLES_DIR));
  desktop.start(mapPath);
  return app.exec();
}
