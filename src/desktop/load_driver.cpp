#include "desktop/load_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <filesystem>
#include <future>

#include "desktop/load_input_block.h"
#include "desktop/year_control.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/player_setup_dialog.h"
#include "dialogs/setup_dialog.h"
#include "load/history_year.h"
#include "load/load_game.h"
#include "model/load_error.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

LoadDriver::LoadDriver(MainWindow& window, load::ProgramSettings settings)
    : window_(window), settings_(std::move(settings)) {
  window_.setLoadDataHandler([this] { loadData(); });
  window_.setOptionsHandler([this] { options(); });
  window_.setRecentGameHandler([this](const std::string& mapPath) { loadRecent(mapPath); });
  window_.setYearHandler([this](int year) { showKeptYear(year); });
  // The changes window compares with a kept year read through the history held open.
  window_.setKeptYearLoader([this](int year) {
    const model::Game& shown = *window_.game();
    load::KeptYearLoad kept =
        load::keptYearLoad(shown.mapPath, keptHistory(shown.mapPath), year, shown.soiSetting, shown.withBorders());
    load::LoadOptions options;
    options.resolver = &kept.resolver;
    return load::loadGame(kept.request, options);
  });
  window_.setComparedYearLoader([this](int year) { return loadComparedYear(year); });
  window_.setHabRule(dialogs::savedHabRule());
  window_.setThreatDistance(dialogs::savedThreatDistance());
}

LoadDriver::~LoadDriver() { settleKeeper(); }

void LoadDriver::settleKeeper() {
  if (openingAhead_.valid()) openingAhead_.get();
}

void LoadDriver::openHistoryAhead(const std::string& mapPath) {
  settleKeeper();
  // Only a history that is there: looking at a map in the dialog makes none.
  std::error_code error;
  if (!std::filesystem::exists(history::historyPath(mapPath), error)) return;
  openingAhead_ = std::async(std::launch::async, [this, mapPath] { keeper_.prepare(mapPath); });
}

dialogs::SetupDialog& LoadDriver::setup() {
  // Loaded on first use and kept, so a later showing keeps the text as it was left.
  if (!setup_) setup_ = std::make_unique<dialogs::SetupDialog>(settings_, window_.prompter(), &window_);
  return *setup_;
}

dialogs::OpenFileDialog& LoadDriver::openFile() {
  if (!openFile_) {
    openFile_ = std::make_unique<dialogs::OpenFileDialog>(window_.prompter(), starsDir_, &window_);
    openFile_->setOnMapChosen([this](const std::string& mapPath) { openHistoryAhead(mapPath); });
  }
  return *openFile_;
}

void LoadDriver::start(const std::string& mapPath) {
  // A path the dialog cannot choose is told, and the start goes on as without it.
  std::string startMap;
  if (!mapPath.empty()) {
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(mapPath)));
    // Message texts are Latin-1, as the game's; the path is the system's text.
    const std::string shown = raster::toLatin1(file.filePath());
    if (!file.exists())
      window_.prompter().message("The file " + shown + " does not exist", "Corvane",
                                 toolkit::MessageIcon::Warning);
    else if (!file.isDir() && file.suffix().compare("map", Qt::CaseInsensitive) != 0)
      window_.prompter().message(shown + " is no map file (*.map)", "Corvane", toolkit::MessageIcon::Warning);
    else
      startMap = mapPath;
  }
  starsDir_ = dialogs::startUpStarsDir(settings_, window_.prompter(), &window_);
  // A first run's Setup may have chosen the hab rule and the threat distance.
  window_.setHabRule(dialogs::savedHabRule());
  window_.setThreatDistance(dialogs::savedThreatDistance());
  window_.show();
  if (!startMap.empty()) openFile().openOnMap(startMap);
  loadData();
}

void LoadDriver::loadRecent(const std::string& mapPath) {
  if (loading_) return;
  const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(mapPath)));
  if (!file.isFile()) {
    window_.prompter().message("The file " + raster::toLatin1(file.filePath()) + " does not exist", "Corvane",
                               toolkit::MessageIcon::Warning);
    return;
  }
  openFile().openOnMap(mapPath);
  loadData();
}

void LoadDriver::options() {
  setup().exec();
  starsDir_ = load::nonEmptyStarsDir(setup().starsDir(), settings_);
  window_.setHabRule(setup().habRule());
  window_.setThreatDistance(setup().threatDistance());
}

namespace {

// The load, and the history's opening done whatever the load's end (the opening's future
// waits in its destructor too, but the keeper must not be used before).
model::Game loadWhileOpening(const load::LoadRequest& request, const load::LoadOptions& options,
                             std::future<void>& opening) {
  struct Wait {
    std::future<void>& f;
    ~Wait() {
      if (f.valid()) f.wait();
    }
  } wait{opening};
  return load::loadGame(request, options);
}

}  // namespace

void LoadDriver::loadData() {
  // One load at a time: while one runs, nothing starts another.
  if (loading_) return;
  const QScopedValueRollback<bool> running(loading_, true);
  dialogs::OpenFileDialog& dialog = openFile();
  dialog.setStarsDir(starsDir_);
  dialog.exec();
  starsDir_ = dialog.starsDir();  // the directory of the last chosen map
  if (dialog.cancelled()) return;
  // The game shown goes with the load: drawings it has not saved are asked about first.
  if (!window_.settleUnsavedDrawings(interaction::Leaving::Load)) return;
  // A year loaded ahead for the game shown is of no use to the next one.
  before_.drop();
  after_.drop();
  // From here to the load's last message only the load's own questions take input.
  const LoadInputBlock block;
  window_.repaint();

  dialogs::PlayerSetupResolver playerSetup(window_.prompter(), &window_);
  // The history keeps where Player Setup placed the names, to place them so again.
  load::RecordingResolver resolver(&playerSetup);
  std::map<int, std::string> reportsRead;
  load::LoadOptions options;
  options.resolver = &resolver;
  options.reportsRead = &reportsRead;
  // The influence grid reports every ten columns: the bar moves and the window stays painted;
  // what the user does meanwhile is held back by the window system and then dropped.
  options.progress = [this](int value, int maximum) {
    window_.showProgress(value, maximum);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  std::vector<model::LoadWarning> warnings;
  try {
    const load::LoadRequest& request = *dialog.request();
    // The history is opened and checked (a whole-file check) on a thread of its own while the
    // load runs, so keeping the year adds only the record to the load.
    settleKeeper();
    auto opening = std::async(std::launch::async, [&] { keeper_.prepare(request.mapPath); });
    model::Game game = loadWhileOpening(request, options, opening);
    warnings = game.warnings;
    window_.showGame(std::move(game));
    kept_.reset();
    recordLoadedYear(request, reportsRead, resolver.placed(), warnings);
    loadAhead(window_.game()->gameYear);
  } catch (const model::LoadError& e) {
    window_.prompter().message("The game could not be loaded.\n\n" + e.file() +
                                   (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ":\n" +
                                   e.fault(),
                               "Load Data", toolkit::MessageIcon::Critical);
    return;
  }
  // A load that dropped part of its input must not read as a clean success.
  if (!warnings.empty())
    window_.prompter().message(load::loadWarningsMessage(warnings), "Load Data", toolkit::MessageIcon::Warning);
  else
    window_.prompter().message("Data Sucessfully loaded", "Processed", toolkit::MessageIcon::Information);
  // The load is over as a load ends; the run's first one then brings back the last run's layers.
  window_.switchOnRememberedLayers();
}

namespace {

// A history the program itself cannot make sense of: set aside, it loses nothing, and a new
// one can be started. A newer program's history is sound and stays for that program.
bool unusable(history::HistoryError::Kind kind) {
  return kind == history::HistoryError::Kind::Damaged || kind == history::HistoryError::Kind::NotAHistory;
}

}  // namespace

void LoadDriver::recordLoadedYear(const load::LoadRequest& request, const std::map<int, std::string>& reportsRead,
                                  const std::vector<history::Assignment>& placed,
                                  std::vector<model::LoadWarning>& warnings) {
  const std::string& mapPath = request.mapPath;
  const history::YearRecord year =
      load::yearRecordOf(request, reportsRead, placed, load::yearCompanionFiles(mapPath, warnings));
  load::RecordResult recorded = keeper_.record(mapPath, year);
  if (recorded.fault && unusable(*recorded.fault) && recorded.warning) {
    const std::string& file = recorded.warning->file;
    const std::string question = file + ":\n" + recorded.warning->fault +
                                 "\n\nSet the file aside under a new name and start a new history with this year?";
    if (window_.prompter().yesNo(question, "Load Data", toolkit::MessageIcon::Question)) {
      try {
        keeper_.close();
        history::setAside(history::historyPath(mapPath));
        recorded = keeper_.record(mapPath, year);
      } catch (const history::HistoryError& e) {
        recorded.warning = model::LoadWarning{e.file(), 0, "the history could not be set aside: " + e.fault()};
      }
    }
  }
  if (recorded.warning) warnings.push_back(*recorded.warning);
  // The years come with the record; a history that took none may still be read (read-only).
  if (recorded.outcome)
    window_.showKeptYears(std::move(recorded.years));
  else
    window_.readKeptYears();
}

const history::History& LoadDriver::keptHistory(const std::string& mapPath) {
  settleKeeper();
  const std::string path = history::historyPath(mapPath);
  if (const history::History* recording = keeper_.history(); recording && recording->path() == path)
    return *recording;
  if (!kept_ || kept_->path() != path) {
    kept_.reset();
    kept_.emplace(history::History::openForReading(path));
  }
  return *kept_;
}

void LoadDriver::showKeptYear(int year) {
  if (loading_ || !window_.game()) return;
  const QScopedValueRollback<bool> running(loading_, true);
  const model::Game& shown = *window_.game();
  const std::string mapPath = shown.mapPath;
  const int from = shown.gameYear;
  std::vector<model::LoadWarning> warnings;
  try {
    std::optional<model::Game> game = year < from ? before_.take(year) : after_.take(year);
    // The other one loaded a year no longer next to the one shown.
    (year < from ? after_ : before_).drop();
    if (!game) {
      load::KeptYearLoad kept =
          load::keptYearLoad(mapPath, keptHistory(mapPath), year, shown.soiSetting, shown.withBorders());
      // A step takes a frame or two: no progress to show, and no events handled in between.
      load::LoadOptions options;
      options.resolver = &kept.resolver;
      game = load::loadGame(kept.request, options);
    }
    warnings = game->warnings;
    window_.showYear(std::move(*game));
  } catch (const history::HistoryError& e) {
    kept_.reset();
    window_.prompter().message(
        "The year " + std::to_string(year) + " could not be shown.\n\n" + e.file() + ":\n" + e.fault(),
        "Show Year", toolkit::MessageIcon::Critical);
    return;
  } catch (const model::LoadError& e) {
    window_.prompter().message("The year " + std::to_string(year) + " could not be shown.\n\n" + e.file() +
                                   (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ":\n" +
                                   e.fault(),
                               "Show Year", toolkit::MessageIcon::Critical);
    return;
  }
  loadAhead(year);
  // A kept year whose files load only in part says so, as its load from files did.
  if (!warnings.empty())
    window_.prompter().message(load::loadWarningsMessage(warnings), "Show Year", toolkit::MessageIcon::Warning);
}

std::optional<model::Game> LoadDriver::loadComparedYear(int year) {
  const model::Game* shown = window_.game();
  if (!shown) return std::nullopt;
  std::string fault;
  try {
    load::KeptYearLoad kept = load::keptYearLoad(shown->mapPath, keptHistory(shown->mapPath), year,
                                                 shown->soiSetting, shown->withBorders());
    load::LoadOptions options;
    options.resolver = &kept.resolver;
    return load::loadGame(kept.request, options);
  } catch (const history::HistoryError& e) {
    kept_.reset();
    fault = e.file() + ":\n" + e.fault();
  } catch (const model::LoadError& e) {
    fault = e.file() + (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ":\n" + e.fault();
  }
  window_.prompter().message("The year " + std::to_string(year) + " could not be compared with.\n\n" + fault,
                             "Changes", toolkit::MessageIcon::Critical);
  return std::nullopt;
}

void LoadDriver::loadAhead(int year) {
  const model::Game* shown = window_.game();
  if (!shown) return;
  const std::vector<int>& years = window_.yearControl()->years();
  const auto at = std::find(years.begin(), years.end(), year);
  if (at == years.end()) return;
  try {
    if (at != years.begin())
      before_.start(shown->mapPath, keptHistory(shown->mapPath), *(at - 1), shown->soiSetting,
                    shown->withBorders());
    if (at + 1 != years.end())
      after_.start(shown->mapPath, keptHistory(shown->mapPath), *(at + 1), shown->soiSetting,
                   shown->withBorders());
  } catch (const history::HistoryError&) {
    // No history to read ahead from: the step says why, if it comes.
    kept_.reset();
  }
}

}  // namespace corvane::desktop
