// The desktop program around the main window: start-up with the program settings and the
// Setup dialog, and the load driver behind "Load Data": the file-set dialog, the load with
// Player Setup and the progress bar, and the window's side of the loaded game.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/main_window.h"
#include "desktop/year_ahead.h"
#include "history/history.h"
#include "load/history_year.h"
#include "load/load_game.h"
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
  // A game of File > Recent Games: the file-set dialog opens on that map, chosen as a click on
  // it would choose it, then the load goes on as "Load Data". A map gone since the menu was
  // shown is told, and nothing is loaded.
  void loadRecent(const std::string& mapPath);
  // Tools > Options: Setup again; the next "Load Data" opens in the directory given there,
  // and the hab rule and the threat distance chosen there are in force at once.
  void options();
  // A year of the game shown loaded from its history and shown (the year control, Page Up
  // and Page Down): the same load as its files, with the SOI and borders of the game shown.
  // A year that cannot be loaded says why, and the year shown stays. Nothing is recorded.
  void showKeptYear(int year);
  // A kept year of the game shown loaded for the changes overlay to compare with, with the
  // SOI and borders of the game shown; nothing, once the user is told why, when it cannot be.
  std::optional<model::Game> loadComparedYear(int year);

  // StarsDir: the directory the file-set dialog opens in next.
  const std::string& starsDir() const { return starsDir_; }
  void setStarsDir(std::string dir) { starsDir_ = std::move(dir); }
  dialogs::OpenFileDialog& openFile();
  dialogs::SetupDialog& setup();

 private:
  // Keeps the loaded year in the game's history; what keeps it from being kept is added to
  // the load's warnings. A damaged history is set aside for a new one only if the user says so.
  void recordLoadedYear(const load::LoadRequest& request, const std::map<int, std::string>& reportsRead,
                        const std::vector<history::Assignment>& placed, std::vector<model::LoadWarning>& warnings);
  const history::History& keptHistory(const std::string& mapPath);
  // The history of a map chosen in the file-set dialog, when it has one, opened and checked
  // (a whole-file check) on a thread of its own while the dialog is still open.
  void openHistoryAhead(const std::string& mapPath);
  // Waits for that opening: the keeper is used on one thread at a time.
  void settleKeeper();
  // Loads ahead the years kept next to `year`, before and after it, so that a step either
  // way finds its year loaded.
  void loadAhead(int year);

  MainWindow& window_;
  load::ProgramSettings settings_;
  std::string starsDir_;
  bool loading_ = false;
  std::unique_ptr<dialogs::OpenFileDialog> openFile_;
  std::unique_ptr<dialogs::SetupDialog> setup_;
  // The histories held open, so neither a load's record nor a step checks the whole file
  // again: the one the loads record into, and the one the years are read from when it
  // cannot be written.
  load::YearKeeper keeper_;
  std::future<void> openingAhead_;
  std::optional<history::History> kept_;
  // The years before and after the one shown, loaded ahead.
  YearAhead before_;
  YearAhead after_;
};

}  // namespace corvane::desktop
