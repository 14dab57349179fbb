// Writes a complete game for a real universe: the map, new-style planet reports and fleet
// reports of every reporting player, as the game would export them after some years of play. Deterministic
// for a given seed. Used for the demo game, the tests' larger inputs and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::gamegen {

struct GameSpec {
  std::string mapPath;          // the real universe to populate
  std::string outBase;          // output path without extension: writes outBase.map, .P<n>
  int players = 4;              // races in the game, 1..16, at most one per planet
  std::vector<int> reporting;   // players whose reports are written (empty: all)
  double ownedFraction = 0.35;  // share of planets owned by some race
  int scanRange = 120;          // how far a player sees other races' planets, ly
  double knownFraction = 0.6;   // share of the rest a player has seen at some time
  uint32_t seed = 1;
  // Players whose races, as the game holds them, are written to outBase.CVD in the
  // program's race data format (empty: no such file): what a player knows of his own race.
  std::vector<int> raceData;
  bool stargates = true;    // a few starbases carry stargates
  bool lostPlanets = true;  // stale views of planets their old owners no longer list
  // Fleets in the game, whose fleet reports (outBase.F<n>) are written beside the planet
  // reports: 0 one for every two owned planets, at least two per race; below 0 none.
  int fleets = 0;
};

// The race names used for players 1..16.
const std::vector<std::string>& raceNames();

// Writes the files; returns the paths written. Every report's Value field is the planet's
// hab for the reporting player's own race by the game's rule. Throws std::runtime_error on a
// write failure or a plan the universe cannot hold (more players than planets, a reporting
// or race data player outside the game), LoadError on a map line without a planet's
// coordinates.
std::vector<std::string> writeGame(const GameSpec& plan);

}  // namespace corvane::gamegen
