// Games made up in code: a universe from a map file or at random, settled by up to sixteen
// races with populations and spheres of influence as the report reader would compute them.
// The same seed gives the same game on every platform.
#pragma once

#include <cstdint>
#include <string>

#include "model/game.h"

namespace corvane::gamegen {

// A small random number source whose sequence is fixed by its seed (the standard library's
// distributions are not the same everywhere, so they are not used).
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // Whole number in lo..hi, both included.
  int64_t between(int64_t lo, int64_t hi);
  // Real number in [0, 1).
  double unit();

 private:
  uint64_t state_;
};

// A game holding the planets of the map file at `mapPath` (rows and geometry as a load sets
// them) and nothing else.
model::Game gameFromMap(const std::string& mapPath);

// A game of `planets` planets at random map positions 1000..`extent` on both axes, named
// "Planet 1", "Planet 2", ...; geometry as a load of such a map sets it.
model::Game randomUniverse(int planets, int32_t extent, uint64_t seed);

struct Settlement {
  int16_t soiSetting = 100;  // also stored as the game's SOI setting
  int players = 16;          // owners are players 1..players, each given a race name
  double ownedShare = 0.85;  // share of the planets that get an owner
  int32_t minPopulation = 10000;
  int32_t maxPopulation = 2000000;  // most populations are small, a few near the maximum
  uint64_t seed = 1;
};

// Gives about ownedShare of the planets an owner (Owner, OwnerNo), a population, a starbase
// ("None" or a "Starbase"), a defence coverage and the SOI the report reader derives from
// them; the other planets are left as they are (never reported, SOI Empty). Sets RaceName
// of players 1..players (at most 16) to the names of raceNames().
void settle(model::Game& game, const Settlement& how);

// The SOI of an owned planet as the report reader computes it: from the population, whether
// it has a starbase and its defence coverage in percent, limited to the SOI setting and at
// least 5.
int32_t reportedSoi(int32_t population, bool starbase, int defencePercent, int soiSetting);

}  // namespace corvane::gamegen
