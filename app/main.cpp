// Corvane: without arguments the desktop program, with a subcommand the headless tools.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "load/file_set.h"
#include "load/load_game.h"
#include "map/window/main_window.h"
#include "model/text_io.h"

namespace {

// The demo game beside the sources, as the file-set dialog would confirm it: every report,
// the default sphere of influence, the demo's game year, borders computed.
std::optional<corvane::Game> loadDemoGame(std::string& fault) {
  const std::string mapPath = std::string(CORVANE_DEMO_DIR) + "/demo.map";
  try {
    if (!corvane::fileExists(mapPath)) {
      fault = "The demo game is missing: " + mapPath;
      return std::nullopt;
    }
    const corvane::FileDiscovery found = corvane::discoverGameFiles(mapPath);
    const std::optional<corvane::FileSetChoice> choice = corvane::initialChoice(found, false);
    if (!choice) {
      fault = "No Player files found for this map";
      return std::nullopt;
    }
    corvane::LoadRequest request;
    if (auto refusal = corvane::confirmFileSet(*choice, mapPath, "100", "2410", request)) {
      fault = *refusal;
      return std::nullopt;
    }
    request.loadMode += 'Y';
    return corvane::loadGame(request);
  } catch (const std::exception& e) {  // a LoadError names the file, line and fault
    fault = e.what();
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return corvane::runCli(argc, argv);
  QApplication app(argc, argv);
  corvane::mapwindow::MainWindow window;
  // Screen-sized first, so the window is usable even where nothing maximizes it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  std::string fault;
  if (std::optional<corvane::Game> game = loadDemoGame(fault)) {
    window.showGame(std::move(*game));
  } else {
    QMessageBox::warning(&window, "Corvane", QString::fromLocal8Bit(fault.c_str()));
  }
  return app.exec();
}
