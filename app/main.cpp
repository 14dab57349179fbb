// Corvane: without arguments the desktop program, with a subcommand the headless tools; a map
// file as the one argument opens the desktop program on it (a file manager's "Open with").
#include <QApplication>
#include <QScreen>

#include "cli/cli.h"
#include "desktop/desktop.h"
#include "load/dialogs/setup_dialog.h"

int main(int argc, char** argv) {
  const corvane::StartRequest request = corvane::readCommandLine({argv + 1, argv + argc});
  if (request.exitStatus) return *request.exitStatus;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName("Corvane");
  corvane::desktop::MainWindow window;
  // Screen-sized first, so the window is usable even where nothing maximizes it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  corvane::Desktop desktop(window, corvane::loaddialogs::desktopProgramSettings(CORVANE_EXAMPLES_DIR));
  desktop.start(request.mapPath);
  return app.exec();
}
