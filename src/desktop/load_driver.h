// The desktop program around the main window: start-up with the program settings and the
// Setup dialog, and the load driver behind "Load Data": the file-set dialog, the load with
// Player Setup and the progress bar, and the window's side of the loaded game.
#pragma once

#include <memory>
#include <string>

#include "desktop/main_window.h"
#include "load/program_settings.h"

namespace corvane::dialogs {
class OpenFileDialog;
class SetupDialog;
}  // namespace corvane::dialogs

namespace corvane::desktop {

class LoadDriver {
 public:
  // Messages go through the window's prompter. The window takes the hab rule kept in the
  // user's configuration.
  LoadDriver(MainWindow& window, load::ProgramSettings settings);
  ~LoadDriver();

  // The start of the program: the games' directory from CV.INI, or asked for in Setup; then
  // "Load Data" at once. With `mapPath` (from the command line) the file-set dialog opens on
  // that map, chosen as a click on it would choose it; a path that is no map says so first.
  void start(const std::string& mapPath = {});
  // "Load Data": the file-set dialog, then the load. A load that fails says which file and
  // what is wrong, and the game shown before stays. While the load runs the windows take no
  // input but for the load's own questions, and a second "Load Data" does nothing.
  void loadData();
  // Tools > Options: Setup again; the next "Load Data" opens in the directory given there,
  // and the hab rule chosen there is in force at once.
  void options();

  // StarsDir: the directory the file-set dialog opens in next.
  const std::string& starsDir() const { return starsDir_; }
  void setStarsDir(std::string dir) { starsDir_ = std::move(dir); }
  dialogs::OpenFileDialog& openFile();
  dialogs::SetupDialog& setup();

 private:
  MainWindow& window_;
  load::ProgramSettings settings_;
  std::string starsDir_;
  bool loading_ = false;
  std::unique_ptr<dialogs::OpenFileDialog> openFile_;
  std::unique_ptr<dialogs::SetupDialog> setup_;
};

}  // namespace corvane::desktop
