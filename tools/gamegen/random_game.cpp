/*
 * Builds games in memory for a seed: planets come from a map file or are placed at random, and
 * settle then fills in the owners and their planets' figures. Both random steps start their own
 * Rng from the seed they are given, so the order and number of draws decide the result. settle
 * works on the planet rows already in the table, so the universe must exist first.
 */
#include "gamegen/random_game.h"

#include <algorithm>
#include <cmath>

#include "gamegen/report_writer.h"
#include "model/map_file.h"

namespace corvane::gamegen {

using model::Cell;
using model::Col;
using model::Game;

uint64_t Rng::next() {
  // splitmix64: tiny, fast and fully determined by the seed.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int64_t Rng::between(int64_t lo, int64_t hi) {
  // The range must not be empty (lo <= hi); between(1, 16) has a span of 16, and the remainder
  // 0..15 is added to 1.
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int64_t>(next() % span);
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never rounds up to
// 1.
double Rng::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

Game gameFromMap(const std::string& mapPath) {
  Game game;
  game.setMapPath(mapPath);
  model::scanMapFile(game);
  // The scan has to come first, as its planet count sizes the table that readMapPlanets fills.
  game.planets = model::PlanetTable(game.planetCount);
  model::readMapPlanets(game);
  return game;
}

Game randomUniverse(int planets, int32_t extent, uint64_t seed) {
  Rng rng(seed);
  Game game;
  game.planetCount = planets;
  game.geometry = model::geometryForExtent(extent);
  game.planets = model::PlanetTable(planets);
  const int32_t maxCoord = game.geometry.maxCoord;
  for (int row = 1; row <= planets; ++row) {
    const int32_t x = static_cast<int32_t>(rng.between(1000, extent));
    const int32_t y = static_cast<int32_t>(rng.between(1000, extent));
    game.planets.at(row, Col::PlanetNo) = Cell::fromInt16(static_cast<int16_t>(row));
    game.planets.at(row, Col::PosX) = Cell::fromInt32(x - 1000);
    game.planets.at(row, Col::PosY) = Cell::fromInt32(maxCoord - y);
    game.planets.at(row, Col::PlanetName) = Cell::fromText("Planet " + std::to_string(row));
  }
  return game;
}

int32_t reportedSoi(int32_t population, bool starbase, int defencePercent, int soiSetting) {
  double r = std::floor(population / 10000.0) * soiSetting / 100;
  if (r < 10) r = 10;
  const double f = (starbase ? 1.0 : 0.7) - (97.92 - defencePercent) / 489.6;
  // With 250000 people, a setting of 100, a starbase and 50% defence, r is 25 and f about 0.902,
  // giving 22; without the starbase, 15.
  int32_t soi = static_cast<int32_t>(std::floor(f * r));
  if (soi > soiSetting) soi = soiSetting;
  // Applied after the cap, so a setting below 5 still gives 5.
  if (soi < 5) soi = 5;
  return soi;
}

void settle(Game& game, const Settlement& how) {
  Rng rng(how.seed);
  game.soiSetting = how.soiSetting;
  const std::vector<std::string>& names = raceNames();
  const int players = std::clamp(how.players, 1, model::kMaxPlayers);
  for (int p = 1; p <= players; ++p) game.races.at(model::Attr::RaceName, p) = Cell::fromText(names[p - 1]);
  model::PlanetTable& t = game.planets;
  for (int row = 1; row <= t.rowCount(); ++row) {
    // An unowned planet uses one draw and an owned one five, so adding or moving a draw changes
    // every later planet.
    if (rng.unit() >= how.ownedShare) continue;
    const int owner = static_cast<int>(rng.between(1, players));
    // Mostly small colonies and a few large worlds: the cube of an even spread. Plain
    // products only, so the game is the same with every maths library.
    const double u = rng.unit();
    // With the default limits, u = 0.5 gives 10000 + 1990000 * 0.125 = 258750.
    const auto population = static_cast<int32_t>(
        how.minPopulation + (static_cast<double>(how.maxPopulation) - how.minPopulation) * (u * u * u));
    const bool starbase = rng.unit() < 0.3;
    const int defence = static_cast<int>(rng.between(0, 100));
    t.at(row, Col::Owner) = Cell::fromText(names[owner - 1]);
    t.at(row, Col::OwnerNo) = Cell::fromInt16(static_cast<int16_t>(owner));
    t.at(row, Col::Population) = Cell::fromInt32(population);
    t.at(row, Col::Starbase) = Cell::fromText(starbase ? "Starbase" : "None");
    t.at(row, Col::Defenses) = Cell::fromText(std::to_string(defence) + "%");
    t.at(row, Col::SOI) = Cell::fromInt32(reportedSoi(population, starbase, defence, how.soiSetting));
  }
}

}  // namespace corvane::gamegen
