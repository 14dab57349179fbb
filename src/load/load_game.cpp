#include "load/load_game.h"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "analysis/scores.h"
#include "base/parallel.h"
#include "model/annotation_file.h"
#include "model/colour_file.h"
#include "model/companion_files.h"
#include "model/load_error.h"
#include "model/lost_planets.h"
#include "model/map_file.h"
#include "model/race_data_file.h"
#include "model/report_file.h"

namespace corvane {

namespace {

void checkRequest(const LoadRequest& r) {
  if (r.myRace < 1 || r.myRace > kMaxPlayers || r.fileSet[r.myRace].path.empty())
    throw LoadError(r.mapPath, 0, "no report file is chosen for the user's own player");
  if (r.soiSetting < 50 || r.soiSetting > 500)
    throw LoadError(r.mapPath, 0, "the sphere of influence must lie between 50 and 500 ly");
}

}  // namespace

Game loadGame(const LoadRequest& request, const LoadOptions& options) {
  checkRequest(request);

  Game game;
  game.setMapPath(request.mapPath);
  game.fileSet = request.fileSet;
  game.myRace = request.myRace;
  game.gameYear = request.gameYear;
  game.soiSetting = request.soiSetting;
  game.loadMode = request.loadMode;
  game.planetCount = 0;
  game.colours = RaceColours::defaults();
  game.warnings = request.warnings;
  // Of the companion files' names that differ only in letter case one is read; the user
  // hears of the others, which might hold what was meant.
  for (const char* ext : {".CVI", ".CVC", ".CVL", ".CVD"}) {
    const CompanionFile found = findCompanionFile(request.mapPath, ext);
    for (const std::string& other : found.passedOver)
      game.warnings.push_back(passedOverWarning(other, found.path));
  }

  base::timeStep(options.timings, "map", [&] {
    scanMapFile(game);
    game.planets = PlanetTable(game.planetCount);
    game.races = RaceTable();
    game.newRaceNames = {};
    readMapPlanets(game);
  });

  // Each report file is read from disk once and used by the merge and the cleanup.
  std::map<int, ReportLines> reports;
  auto report = [&](int slot) -> const ReportLines& {
    auto it = reports.find(slot);
    if (it == reports.end()) it = reports.emplace(slot, readReportLines(game.fileSet[slot].path)).first;
    return it->second;
  };
  auto isSelected = [&](int s) { return game.fileSet[s].selected && !game.fileSet[s].path.empty(); };

  base::timeStep(options.timings, "reports", [&] {
    // The user's own view first, so it wins every tie; then the others in player order.
    std::vector<int> order{game.myRace};
    if (game.advanced())
      for (int s = 1; s <= kMaxPlayers; ++s)
        if (s != game.myRace && isSelected(s)) order.push_back(s);
    // The files are read side by side on several threads, then merged in one go. A file that
    // cannot be read fails the load only after the reports before it are merged, as merging
    // them one by one would: their faults come first.
    const int files = static_cast<int>(order.size());
    std::vector<std::optional<ReportLines>> read(order.size());
    std::vector<std::exception_ptr> failed(order.size());
    base::forEachPiece(files, base::threadsFor(files), [&](int i) {
      const size_t k = static_cast<size_t>(i);
      try {
        read[k] = readReportLines(game.fileSet[order[k]].path);
      } catch (const LoadError&) {
        failed[k] = std::current_exception();
      }
    });
    std::vector<ReportMerge> merges;
    std::exception_ptr unreadable;
    for (size_t k = 0; k < order.size(); ++k) {
      if (failed[k]) {
        unreadable = failed[k];
        break;
      }
      const ReportLines& r = reports[order[k]] = std::move(*read[k]);
      merges.push_back({order[k], &r, countReportLines(r)});
    }
    const std::vector<ReportReading> readings = readPlanetReports(game, merges, game.myRace);
    if (unreadable) std::rethrow_exception(unreadable);
    // What to tell about each report, side by side too, told in the reports' order.
    std::vector<std::vector<LoadWarning>> told(merges.size());
    base::forEachPiece(static_cast<int>(merges.size()), base::threadsFor(static_cast<int>(merges.size())),
                       [&](int i) {
                         const size_t k = static_cast<size_t>(i);
                         told[k] = reportWarnings(*merges[k].report, readings[k]);
                       });
    for (std::vector<LoadWarning>& warnings : told)
      for (LoadWarning& w : warnings) game.warnings.push_back(std::move(w));
  });
  if (game.advanced()) {
    base::timeStep(options.timings, "lost planets", [&] {
      for (int s = 1; s <= kMaxPlayers; ++s) {
        if (!isSelected(s)) continue;
        const ReportLines& r = report(s);
        dropLostPlanets(game, s, r, countReportLines(r));
      }
    });
  }
  base::timeStep(options.timings, "planet scores", [&] { calcPlanetScores(game); });
  base::timeStep(options.timings, "players", [&] {
    std::vector<std::string> unplaced = identifyPlayers(game, options.resolver);
    if (options.unplaced) *options.unplaced = std::move(unplaced);
  });
  base::timeStep(options.timings, "race totals", [&] { calcRaceTotals(game); });
  if (game.withBorders())
    base::timeStep(options.timings, "influence grid",
                   [&] { buildInfluenceGrid(game, options.progress, options.threads); });
  base::timeStep(options.timings, "colour file", [&] { readRaceColourFile(game); });
  base::timeStep(options.timings, "annotation file", [&] { loadAnnotationList(game); });
  base::timeStep(options.timings, "race data file", [&] { readRaceDataFile(game); });

  uint8_t named = 0;
  for (int r = 1; r <= kMaxPlayers; ++r)
    if (game.races.exists(r)) ++named;
  game.raceCount = named;
  return game;
}

std::string loadWarningsMessage(const std::vector<LoadWarning>& warnings, size_t shown) {
  std::string text = "The game was loaded, but not all of its files could be used:";
  for (size_t i = 0; i < warnings.size() && i < shown; ++i) {
    const LoadWarning& w = warnings[i];
    // The files all sit beside the map, so the name says which one.
    text += "\n\n" + std::filesystem::path(w.file).filename().string();
    if (w.line > 0) text += ", line " + std::to_string(w.line);
    text += ": " + w.fault;
  }
  if (warnings.size() > shown) text += "\n\n... and " + std::to_string(warnings.size() - shown) + " more.";
  return text;
}

}  // namespace corvane
