// Corvane: without arguments the desktop program, with a subcommand the headless tools.
#include <QApplication>
#include <QMainWindow>

#include "cli/cli.h"

int main(int argc, char** argv) {
  if (argc > 1) return corvane::runCli(argc, argv);
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Corvane");
  window.show();
  return app.exec();
}
