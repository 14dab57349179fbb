#include "desktop/load_driver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include "desktop/load_input_block.h"
#include "dialogs/open_file_dialog.h"
#include "dialogs/player_setup_dialog.h"
#include "dialogs/setup_dialog.h"
#include "load/load_game.h"
#include "model/load_error.h"
#include "raster/qt_text.h"

namespace corvane::desktop {

LoadDriver::LoadDriver(MainWindow& window, load::ProgramSettings settings)
    : window_(window), settings_(std::move(settings)) {
  window_.setLoadDataHandler([this] { loadData(); });
  window_.setOptionsHandler([this] { options(); });
  window_.setHabRule(dialogs::savedHabRule());
}

LoadDriver::~LoadDriver() = default;

dialogs::SetupDialog& LoadDriver::setup() {
  // Loaded on first use and kept, so a later showing keeps the text as it was left.
  if (!setup_) setup_ = std::make_unique<dialogs::SetupDialog>(settings_, window_.prompter(), &window_);
  return *setup_;
}

dialogs::OpenFileDialog& LoadDriver::openFile() {
  if (!openFile_) openFile_ = std::make_unique<dialogs::OpenFileDialog>(window_.prompter(), starsDir_, &window_);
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
  // A first run's Setup may have chosen the hab rule.
  window_.setHabRule(dialogs::savedHabRule());
  window_.show();
  if (!startMap.empty()) openFile().openOnMap(startMap);
  loadData();
}

void LoadDriver::options() {
  setup().exec();
  starsDir_ = load::nonEmptyStarsDir(setup().starsDir(), settings_);
  window_.setHabRule(setup().habRule());
}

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
  // From here to the load's last message only the load's own questions take input.
  const LoadInputBlock block;
  window_.repaint();

  dialogs::PlayerSetupResolver resolver(window_.prompter(), &window_);
  load::LoadOptions options;
  options.resolver = &resolver;
  // The influence grid reports every ten columns: the bar moves and the window stays painted;
  // what the user does meanwhile is held back by the window system and then dropped.
  options.progress = [this](int value, int maximum) {
    window_.showProgress(value, maximum);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  std::vector<model::LoadWarning> warnings;
  try {
    model::Game game = load::loadGame(*dialog.request(), options);
    warnings = game.warnings;
    window_.showGame(std::move(game));
  } catch (const model::LoadError& e) {
    window_.prompter().message("The game could not be loaded.\n\n" + e.file() +
                                   (e.line() > 0 ? ", line " + std::to_string(e.line()) : std::string()) + ":\n" +
                                   e.fault(),
                               "Load Data", toolkit::MessageIcon::Critical);
    return;
  }
  // A load that dropped part of its input must not read as a clean success.
  if (!warnings.empty()) {
    window_.prompter().message(load::loadWarningsMessage(warnings), "Load Data", toolkit::MessageIcon::Warning);
    return;
  }
  window_.prompter().message("Data Sucessfully loaded", "Processed", toolkit::MessageIcon::Information);
}

}  // namespace corvane::desktop
