// The main window's File > Export Animation...: the film set up from what the window shows.
#include <QString>
#include <algorithm>
#include <filesystem>

#include "desktop/export_animation.h"
#include "desktop/main_window.h"
#include "desktop/switch_bar.h"
#include "desktop/year_control.h"
#include "model/race_data_file.h"

namespace corvane::desktop {

namespace {

constexpr const char* kTitle = "Export Animation";

// "demo Animation.gif" beside the map.
std::string filmSuggestion(const std::string& mapPath) {
  const std::filesystem::path map(mapPath);
  return (map.parent_path() / (map.stem().string() + " Animation.gif")).string();
}

// The file as named, with ".gif" after a name that has another ending or none.
std::string gifPath(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (QString::fromStdString(extension).compare(".gif", Qt::CaseInsensitive) == 0) return path;
  return path + ".gif";
}

}  // namespace

void MainWindow::exportAnimation() {
  if (!game_) return;
  std::vector<int> years = yearControl_->years();
  std::sort(years.begin(), years.end());
  if (years.size() < 2) {
    prompter_->message("The game's history keeps fewer than two years: there is no film to make of it.", kTitle,
                       toolkit::MessageIcon::Information);
    return;
  }
  AnimationChoice offered;
  offered.years = years;
  offered.from = years.front();
  offered.to = years.back();
  offered.switches = filmLayers(map_.switches());
  offered.changesLeftOut = map_.switches().on[map::kChanges];
  // The zoom in force, not one being picked.
  const map::ViewState& view = map_.view();
  if (view.zoomActive && view.zoomState == map::ZoomState::Idle && !view.isFullWidth(*game_)) {
    offered.zoomed = view.window;
    offered.useZoom = true;
  }
  offered.size = map_.canvas().pixelSize();
  ExportAnimationDialog dialog(this, offered, *prompter_, askFolders_);
  if (dialog.exec() != QDialog::Accepted) return;
  const AnimationChoice chosen = dialog.choice();
  const auto answer = askFileName_(this, {kTitle, filmSuggestion(game_->mapPath), {"GIF animation (*.gif)"}});
  if (!answer) return;
  // The save dialog asked about the name as typed; a film under the name with ".gif" added
  // is another file, and is not replaced unasked.
  const std::string outPath = gifPath(answer->path);
  std::error_code there;
  if (outPath != answer->path && std::filesystem::exists(outPath, there) &&
      !prompter_->yesNo(outPath + " already exists.\nDo you want to replace it?", kTitle,
                        toolkit::MessageIcon::Warning))
    return;

  film::FilmRequest request;
  request.mapPath = game_->mapPath;
  for (const int y : years)
    if (y >= chosen.from && y <= chosen.to) request.years.push_back(y);
  request.picture.switches = chosen.switches;
  request.picture.race = switchBar_->selectedRace();
  // The layers are told what they were told for the picture on show (the orbital radius).
  request.picture.answers = redrawAnswers_;
  if (chosen.useZoom) request.picture.window = chosen.zoomed;
  request.picture.size = chosen.size;
  request.soiSetting = game_->soiSetting;
  request.borders = game_->withBorders();
  request.habRule = habRule_;
  request.stamp = chosen.stamp;
  request.legend = chosen.legend;
  request.delayMs = chosen.delayMs;
  request.framesDir = chosen.framesDir;
  request.outPath = outPath;

  // Every year in the colours, drawings and race data of the game as they stand, saved or
  // not, as a step to another year shows them.
  film::FilmHooks hooks;
  hooks.eachYear = [colours = game_->colours, list = game_->annotationList, races = game_->races,
                    watcher = filmYearWatcher_](model::Game& year, const std::vector<std::string>&) {
    year.colours = colours;
    year.annotationList = list;
    model::carryRaceData(races, year.races);
    if (watcher) watcher(year.gameYear);
  };
  desktop::exportAnimation(this, request, std::move(hooks), *prompter_);
}

}  // namespace corvane::desktop
