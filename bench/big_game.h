// The benchmarks' large game: the real 955-planet universe huge-packed-00001.map with 16
// players, each with a report and a fleet report (5,000 fleets in all), most planets owned
// and populated. Written to a scratch folder
// once per benchmark program.
#pragma once

#include <filesystem>
#include <random>

#include "gamegen/report_writer.h"
#include "load/load_game.h"
#include "map/map_switches.h"

namespace corvane::bench {

// The large game's plan, its files written as dir/huge.*.
inline gamegen::GameSpec bigGamePlan(const std::filesystem::path& dir) {
  gamegen::GameSpec plan;
  plan.mapPath = std::string(CORVANE_SOURCE_DIR) + "/tests/data/maps/huge-packed-00001.map";
  plan.outBase = (dir / "huge").string();
  plan.players = 16;
  plan.ownedFraction = 0.85;
  plan.scanRange = 150;
  plan.seed = 2026;
  plan.fleets = 5000;
  return plan;
}

// A fresh scratch folder.
inline std::filesystem::path scratchFolder() {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

struct BigGame {
  std::filesystem::path dir;
  load::LoadRequest request;

  BigGame() {
    dir = scratchFolder();
    const gamegen::GameSpec plan = bigGamePlan(dir);
    gamegen::writeGame(plan);
    request.mapPath = plan.outBase + ".map";
    for (int s = 1; s <= 16; ++s) {
      request.fileSet[s].path = plan.outBase + ".P" + std::to_string(s);
      request.fileSet[s].selected = true;
    }
    request.myRace = 1;
    request.soiSetting = 100;
    request.loadMode = {model::DataMode::Advanced, false};
  }
  ~BigGame() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

inline BigGame& bigGame() {
  static BigGame game;
  return game;
}

// The redraw benchmark's layers: every layer on, coloured names rather than white ones.
inline map::MapSwitches everyLayer() {
  map::MapSwitches sw;
  for (int b = map::kPlanets; b <= map::kEstimatedHab; ++b) sw.on[b] = true;
  sw.on[map::kNamesColoured] = true;
  sw.on[map::kIron] = sw.on[map::kBora] = sw.on[map::kGerm] = sw.on[map::kAvgMC] = true;
  sw.on[map::kAge] = sw.on[map::kTerra] = sw.on[map::kTerritoryEdges] = sw.on[map::kExpansion] = true;
  sw.on[map::kOrbitalRadius] = sw.on[map::kCompleteStargates] = sw.on[map::kLowRiskStargates] = true;
  return sw;
}

}  // namespace corvane::bench
