// The fleets of a generated game and the fleet reports the players export of them: each
// race's scouts, freighters, colony ships, warships and bombers at its planets or on their
// way, some of the armed ones heading for a neighbour's planets. Drawn from a sequence of
// their own, so a game's planet reports are the same with or without its fleets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamegen/game_world.h"

namespace corvane::gamegen::detail {

struct GenFleet {
  int owner = 0;
  int number = 0;  // the "#N" of its name, counted per race
  int design = 0;  // the design its ships are of
  double x = 0, y = 0;
  int planet = -1;  // the map planet it orbits; -1 in deep space
  int dest = -1;    // the planet it heads for; -1 none
  int warp = 0;
  int ships = 1;
  int iron = 0, bora = 0, germ = 0, colonists = 0, fuel = 0;
};

class Fleets {
 public:
  // `count` fleets (0: one for every two owned planets, at least two per race), the races'
  // shares following their planets.
  Fleets(const World& world, int count, uint32_t seed);

  // A year passes: each fleet goes warp squared light-years toward its destination; one that
  // arrives orbits it and may choose the next.
  void move(const World& world);

  // The fleet report of player `me`: its own fleets with every field, other races' fleets
  // within `scanRange` of one of its planets with what scanners tell of them (the rest
  // empty). New-style (GAME.F<n>, 29 fields, each followed by a tab) or old-style (GAME.FLE,
  // 12 fields, none behind the last), CR LF.
  std::string report(const World& world, int me, bool oldStyle, int scanRange) const;

  const std::vector<GenFleet>& all() const { return fleets_; }

 private:
  void chooseDestination(const World& world, GenFleet& f);
  // Calls `visit(planet, distance)` for every planet within `range` of (x, y), in no
  // particular order.
  template <typename F>
  void near(const World& world, double x, double y, double range, F&& visit) const;

  Draws draws_;
  std::vector<GenFleet> fleets_;
  // The planets by squares of the map, so a fleet finds those near it without a look at all.
  double left_ = 0, top_ = 0;
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<int>> squares_;
  // What the players' scanners see this year, worked out once for all their reports: per
  // fleet and player the nearest of the player's planets within the range (or more).
  int year_ = 0;
  mutable int seenYear_ = -1, seenRange_ = -1;
  mutable std::vector<std::array<double, model::kMaxPlayers + 1>> nearest_;
};

// The seed of a game's fleets, apart from its planets' draws.
inline uint32_t fleetSeed(uint32_t seed) { return seed * 2246822519u + 374761393u; }

}  // namespace corvane::gamegen::detail
