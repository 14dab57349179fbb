#include "load/load_game.h"

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "analysis/scores.h"
#include "base/parallel.h"
#include "model/allied_file.h"
#include "model/annotation_file.h"
#include "model/colour_file.h"
#include "model/companion_files.h"
#include "model/fleet_file.h"
#include "model/load_error.h"
#include "model/lost_planets.h"
#include "model/map_file.h"
#include "model/race_data_file.h"
#include "model/report_file.h"
#include "model/text_file.h"

namespace corvane::load {

using model::Game;
using model::kMaxPlayers;
using model::LoadWarning;
using model::ReportLines;

namespace {

void checkRequest(const LoadRequest& r) {
  if (r.myRace < 1 || r.myRace > kMaxPlayers || r.fileSet[r.myRace].path.empty())
    throw model::LoadError(r.mapPath, 0, "no report file is chosen for the user's own player");
  if (r.soiSetting < 50 || r.soiSetting > 500)
    throw model::LoadError(r.mapPath, 0, "the sphere of influence must lie between 50 and 500 ly");
}

// The game as the request describes it, before any of its files is read.
Game startGame(const LoadRequest& request) {
  Game game;
  game.setMapPath(request.mapPath);
  game.fileSet = request.fileSet;
  game.myRace = request.myRace;
  game.gameYear = request.gameYear;
  game.soiSetting = request.soiSetting;
  game.loadMode = request.loadMode;
  game.planetCount = 0;
  game.colours = model::RaceColours::defaults();
  game.warnings = request.warnings;
  return game;
}

// Of the companion files' names that differ only in letter case one is read; the user hears
// of the others, which might hold what was meant.
void warnOfPassedOverCompanions(Game& game) {
  for (const char* ext : {".CVI", ".CVC", ".CVL", ".CVD", ".CVA"}) {
    const model::CompanionFile found = model::findCompanionFile(game.mapPath, ext);
    for (const std::string& other : found.passedOver)
      game.warnings.push_back(model::passedOverWarning(other, found.path));
  }
}

void readMap(Game& game) {
  model::scanMapFile(game);
  game.planets = model::PlanetTable(game.planetCount);
  game.races = model::RaceTable();
  game.newRaceNames = {};
  model::readMapPlanets(game);
}

bool isSelected(const Game& game, int slot) {
  return game.fileSet[slot].selected && !game.fileSet[slot].path.empty();
}

// The reports to merge: the user's own view first, so it wins every tie; then the others in
// player order.
std::vector<int> reportOrder(const Game& game) {
  std::vector<int> order{game.myRace};
  if (game.advanced())
    for (int s = 1; s <= kMaxPlayers; ++s)
      if (s != game.myRace && isSelected(game, s)) order.push_back(s);
  return order;
}

// Where the load takes a report's bytes from: its file, or those the request carries for it.
class ReportSource {
 public:
  ReportSource(const LoadRequest& request, std::map<int, std::string>* read) : request_(request), read_(read) {}
  // The report of `slot`. Called side by side for different slots.
  ReportLines lines(int slot, std::string* bytesRead) const {
    const std::string& path = request_.fileSet[slot].path;
    if (request_.reportBytes) {
      const auto it = request_.reportBytes->find(path);
      if (it == request_.reportBytes->end())
        throw model::LoadError(path, 0, "the report is not among the files kept");
      if (bytesRead) *bytesRead = it->second;
      return model::reportLinesOf(path, it->second);
    }
    std::string bytes = model::readFileBytes(path);
    ReportLines lines = model::reportLinesOf(path, bytes);
    if (bytesRead) *bytesRead = std::move(bytes);
    return lines;
  }
  bool keepsBytes() const { return read_ != nullptr; }
  void keep(int slot, std::string bytes) const { (*read_)[slot] = std::move(bytes); }

 private:
  const LoadRequest& request_;
  std::map<int, std::string>* read_;
};

// Each report file is read once and used by the merge and the cleanup after it.
class ReportStore {
 public:
  explicit ReportStore(const ReportSource& source) : source_(source) {}
  const ReportLines& keep(int slot, ReportLines lines) { return reports_[slot] = std::move(lines); }
  // The report of `slot`, read now if the merge did not read it.
  const ReportLines& of(int slot) {
    auto it = reports_.find(slot);
    if (it == reports_.end()) {
      std::string bytes;
      it = reports_.emplace(slot, source_.lines(slot, source_.keepsBytes() ? &bytes : nullptr)).first;
      if (source_.keepsBytes()) source_.keep(slot, std::move(bytes));
    }
    return it->second;
  }

 private:
  const ReportSource& source_;
  std::map<int, ReportLines> reports_;  // a node map: the merge holds pointers into it
};

// The report files of `order` as read side by side on several threads: for each either its
// lines or the fault that kept it from being read.
struct ReadReports {
  std::vector<std::optional<ReportLines>> lines;
  std::vector<std::exception_ptr> failed;
};

ReadReports readReportsSideBySide(const ReportSource& source, const std::vector<int>& order) {
  const int files = static_cast<int>(order.size());
  ReadReports read{std::vector<std::optional<ReportLines>>(order.size()),
                   std::vector<std::exception_ptr>(order.size())};
  std::vector<std::string> bytes(source.keepsBytes() ? order.size() : 0);
  base::forEachPiece(files, base::threadsFor(files), [&](int i) {
    const size_t k = static_cast<size_t>(i);
    try {
      read.lines[k] = source.lines(order[k], bytes.empty() ? nullptr : &bytes[k]);
    } catch (const model::LoadError&) {
      read.failed[k] = std::current_exception();
    }
  });
  for (size_t k = 0; k < bytes.size(); ++k)
    if (read.lines[k]) source.keep(order[k], std::move(bytes[k]));
  return read;
}

// What to tell about each merged report, worked out side by side too, told in the reports'
// order.
void tellReportWarnings(Game& game, const std::vector<model::ReportMerge>& merges,
                        const std::vector<model::ReportReading>& readings) {
  std::vector<std::vector<LoadWarning>> told(merges.size());
  const int reports = static_cast<int>(merges.size());
  base::forEachPiece(reports, base::threadsFor(reports), [&](int i) {
    const size_t k = static_cast<size_t>(i);
    told[k] = model::reportWarnings(*merges[k].report, readings[k]);
  });
  for (std::vector<LoadWarning>& warnings : told)
    for (LoadWarning& w : warnings) game.warnings.push_back(std::move(w));
}

// Merges the reports of `order` in one go, keeping them in `store`. A file that could not be
// read fails the load only after the reports before it are merged, as merging them one by one
// would: their faults come first.
void mergeReports(Game& game, const std::vector<int>& order, ReadReports read, ReportStore& store) {
  std::vector<model::ReportMerge> merges;
  std::exception_ptr unreadable;
  for (size_t k = 0; k < order.size(); ++k) {
    if (read.failed[k]) {
      unreadable = read.failed[k];
      break;
    }
    const ReportLines& r = store.keep(order[k], std::move(*read.lines[k]));
    merges.push_back({order[k], &r, model::countReportLines(r)});
  }
  const std::vector<model::ReportReading> readings = model::readPlanetReports(game, merges, game.myRace);
  if (unreadable) std::rethrow_exception(unreadable);
  tellReportWarnings(game, merges, readings);
}

// Each selected report drops the planets its player no longer sees.
void dropLostPlanetsOfAll(Game& game, ReportStore& store) {
  for (int s = 1; s <= kMaxPlayers; ++s) {
    if (!isSelected(game, s)) continue;
    const ReportLines& r = store.of(s);
    model::dropLostPlanets(game, s, r, model::countReportLines(r));
  }
}

std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The fleet report beside each report the load merged (GAME.F<n> beside GAME.P<n>, GAME.FLE
// beside GAME.PLA), its name in any letter case as the companion files' are: from the disk,
// or from the bytes kept with the reports. A report without one is no fault: players export
// their fleets only when they choose to.
std::vector<model::FleetReport> fleetReportsOf(Game& game, const LoadRequest& request) {
  std::vector<model::FleetReport> reports;
  for (int slot : reportOrder(game)) {
    const std::string& reportPath = game.fileSet[slot].path;
    const int player = game.advanced() ? slot : 0;
    model::FleetReport r;
    r.player = slot;
    r.oldStyle = !game.advanced();
    if (request.reportBytes) {
      if (!request.fleetBytes) continue;
      const std::string exact = model::fleetReportPath(reportPath, player);
      const std::string wanted = asciiLower(exact);
      std::vector<std::string> names;
      for (const auto& [path, bytes] : *request.fleetBytes)
        if (asciiLower(path) == wanted) names.push_back(path);
      const model::SpellingChoice choice = model::chooseSpelling(std::move(names), exact);
      if (choice.chosen.empty()) continue;
      for (const std::string& other : choice.others)
        game.warnings.push_back(model::passedOverWarning(other, choice.chosen));
      r.path = choice.chosen;
      r.bytes = request.fleetBytes->at(choice.chosen);
    } else {
      // The search replaces a map name's last four characters by the extension.
      const model::CompanionFile found = model::findCompanionFile(model::withoutExtension(reportPath) + ".map",
                                                                  model::fleetReportExtension(player));
      for (const std::string& other : found.passedOver)
        game.warnings.push_back(model::passedOverWarning(other, found.path));
      std::optional<std::string> bytes = model::readOptionalFile(found.path, game.warnings);
      if (!bytes) continue;
      r.path = found.path;
      r.bytes = std::move(*bytes);
    }
    reports.push_back(std::move(r));
  }
  return reports;
}

// The fleets are told by their owners' race names, so they follow the players' placing.
void readFleets(Game& game, const LoadRequest& request) {
  const std::vector<model::FleetReport> reports = fleetReportsOf(game, request);
  game.fleets = model::readFleetReports(game, reports, game.warnings);
}

uint8_t countNamedRaces(const Game& game) {
  uint8_t named = 0;
  for (int r = 1; r <= kMaxPlayers; ++r)
    if (game.races.exists(r)) ++named;
  return named;
}

}  // namespace

Game loadGame(const LoadRequest& request, const LoadOptions& options) {
  checkRequest(request);
  Game game = startGame(request);
  warnOfPassedOverCompanions(game);

  base::timeStep(options.timings, "map", [&] { readMap(game); });
  if (options.reportsRead) options.reportsRead->clear();
  const ReportSource source(request, options.reportsRead);
  ReportStore reports(source);
  base::timeStep(options.timings, "reports", [&] {
    const std::vector<int> order = reportOrder(game);
    mergeReports(game, order, readReportsSideBySide(source, order), reports);
  });
  if (game.advanced())
    base::timeStep(options.timings, "lost planets", [&] { dropLostPlanetsOfAll(game, reports); });
  base::timeStep(options.timings, "planet scores", [&] { analysis::calcPlanetScores(game); });
  base::timeStep(options.timings, "players", [&] {
    std::vector<std::string> unplaced = model::identifyPlayers(game, options.resolver);
    if (options.unplaced) *options.unplaced = std::move(unplaced);
  });
  base::timeStep(options.timings, "fleets", [&] { readFleets(game, request); });
  base::timeStep(options.timings, "race totals", [&] { analysis::calcRaceTotals(game); });
  if (game.withBorders())
    base::timeStep(options.timings, "influence grid",
                   [&] { analysis::buildInfluenceGrid(game, options.progress, options.threads); });
  base::timeStep(options.timings, "colour file", [&] { model::readRaceColourFile(game); });
  base::timeStep(options.timings, "annotation file", [&] { model::loadAnnotationList(game); });
  base::timeStep(options.timings, "race data file", [&] { model::readRaceDataFile(game); });
  // A few lines, after the races are known: no step of its own to time.
  model::readAlliedFile(game);
  game.raceCount = countNamedRaces(game);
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

}  // namespace corvane::load
