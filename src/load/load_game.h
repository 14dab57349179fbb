// The data steps of loading one game: map, reports, lost planets, scores, players, totals,
// influence grid and the companion files, in the game's fixed order, into one Game.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/influence_grid.h"
#include "base/stopwatch.h"
#include "model/game.h"
#include "model/players.h"

namespace corvane::load {

// What the file-set dialog decided.
struct LoadRequest {
  std::string mapPath;
  std::array<model::GameFileSlot, model::kMaxPlayers + 1> fileSet;  // slot 0 unused
  int16_t myRace = 0;
  int16_t gameYear = 0;
  int16_t soiSetting = 100;
  model::LoadMode loadMode{model::DataMode::Advanced, false};
  // What choosing the files found wrong with them (a damaged years file, a report passed
  // over for another spelling of its name): told first among the load's warnings.
  std::vector<model::LoadWarning> warnings;
  // The reports' bytes by the path of their slot, when they come from elsewhere than the files
  // on disk (a year kept in the game's history): they go through the same steps as files read
  // from disk. Null: every report is read from its file.
  std::shared_ptr<const std::map<std::string, std::string>> reportBytes;
  // With reportBytes, the fleet reports kept with those reports, by the path of their file: a
  // report's fleet report is taken from here (its name in any letter case), never from disk.
  // Null: the kept year has no fleet reports.
  std::shared_ptr<const std::map<std::string, std::string>> fleetBytes;
};

struct LoadOptions {
  model::PlayerResolver* resolver = nullptr;  // places names no report identifies
  analysis::GridProgress progress;            // the influence grid's progress
  int threads = 0;  // influence grid threads, 0 = as the work pays for, CORVANE_THREADS forces a count
  std::vector<base::StepTime>* timings = nullptr;  // receives each step's wall time
  std::vector<std::string>* unplaced = nullptr;    // owner names left without a player number
  // Receives each report the load used, by player slot, as the bytes read: what the game's
  // history keeps of the year.
  std::map<int, std::string>* reportsRead = nullptr;
};

// Runs the load; throws LoadError naming the file, line and fault of an unusable file.
// What it could use only in part is in the game's warnings.
model::Game loadGame(const LoadRequest& request, const LoadOptions& options = {});

// The one message that tells the user a load's warnings, each as file name, line and fault;
// a long list is cut after `shown` of them with a count of the rest.
std::string loadWarningsMessage(const std::vector<model::LoadWarning>& warnings, size_t shown = 20);

}  // namespace corvane::load
