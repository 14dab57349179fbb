// Fleets for the large game, made in memory as a 16-player game's fleet reports would show
// them once merged: most fleets in orbit, several to a planet, the rest in space on their way
// to a planet a few years' flight away (within 300 ly), warships among them.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/threats.h"
#include "model/game.h"

namespace corvane::bench {

inline constexpr double kFlight = 300;

inline model::FleetTable bigFleets(const model::Game& game, int count, unsigned seed = 2026) {
  std::mt19937 random(seed);
  const int rows = game.planetRows();
  std::uniform_int_distribution<int> planet(1, rows), player(1, model::kMaxPlayers), percent(0, 99);
  std::geometric_distribution<int> extraShips(0.15);
  std::vector<int32_t> numbers(model::kMaxPlayers + 1, 0);
  model::FleetTable fleets;
  fleets.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    model::Fleet f;
    const int at = planet(random);
    const double owner = game.planets.num(at, model::Col::OwnerNo);
    f.ownerNo = static_cast<int16_t>(owner >= 1 && percent(random) < 80 ? owner : player(random));
    f.number = ++numbers[static_cast<size_t>(f.ownerNo)];
    f.name = "Fleet #" + std::to_string(f.number);
    const analysis::GamePoint p = analysis::planetPoint(game, at);
    f.ships = 1 + std::min(extraShips(random), 200);
    const bool inSpace = percent(random) < 40;
    if (inSpace || percent(random) < 30) {
      int to = planet(random);
      for (int tries = 0; tries < 50 && std::hypot(analysis::planetPoint(game, to).x - p.x,
                                                   analysis::planetPoint(game, to).y - p.y) > kFlight;
           ++tries)
        to = planet(random);
      const analysis::GamePoint q = analysis::planetPoint(game, to);
      f.destPlanetNo = to;
      f.destX = static_cast<int32_t>(q.x);
      f.destY = static_cast<int32_t>(q.y);
      f.eta = 1 + percent(random) % 5;
    }
    // In space: somewhere on the way from its planet to its destination.
    const double along = inSpace ? percent(random) / 100.0 : 0;
    f.x = static_cast<int32_t>(p.x + along * (f.destX.value_or(static_cast<int32_t>(p.x)) - p.x));
    f.y = static_cast<int32_t>(p.y + along * (f.destY.value_or(static_cast<int32_t>(p.y)) - p.y));
    if (!inSpace) f.planetNo = at;
    const bool warships = percent(random) < 40;
    f.warship = warships ? *f.ships : 0;
    f.unarmed = warships ? 0 : *f.ships;
    f.sourcePlayer = f.ownerNo;
    fleets.push_back(std::move(f));
  }
  std::sort(fleets.begin(), fleets.end(), [](const model::Fleet& a, const model::Fleet& b) {
    return a.ownerNo != b.ownerNo ? a.ownerNo < b.ownerNo : a.number < b.number;
  });
  return fleets;
}

}  // namespace corvane::bench
