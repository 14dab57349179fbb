#include "analysis/year_measures.h"

#include <array>

#include "model/numbers.h"

namespace corvane::analysis {

using model::Col;
using model::kMaxPlayers;

bool seenLittle(const RaceMeasures& m) { return m.planets * 2 < m.planetsKnown; }

std::vector<RaceMeasures> yearMeasures(const model::Game& game) {
  const model::PlanetTable& planets = game.planets;
  std::array<RaceMeasures, kMaxPlayers + 1> byPlayer{};
  for (int i = 1; i <= game.planetRows(); ++i) {
    const int owner = static_cast<int>(planets.num(i, Col::OwnerNo));
    if (owner < 1 || owner > kMaxPlayers) continue;
    RaceMeasures& m = byPlayer[static_cast<size_t>(owner)];
    ++m.planetsKnown;
    // Seen in the year: a report of it, its corrected age under half a year.
    if (planets.at(i, Col::AgeText).isEmpty()) continue;
    if (model::floorValue(planets.num(i, Col::AgeYears) + 0.5) != 0) continue;
    ++m.planets;
    m.population += planets.num(i, Col::Population);
    m.resources += planets.num(i, Col::Resources);
    const model::Cell& starbase = planets.at(i, Col::Starbase);
    if (starbase.length() > 0 && !starbase.textEquals("None")) ++m.starbases;
    m.score += planets.num(i, Col::StarsScore);
  }
  std::vector<RaceMeasures> rows;
  for (int r = 1; r <= kMaxPlayers; ++r) {
    RaceMeasures& m = byPlayer[static_cast<size_t>(r)];
    m.player = r;
    m.race = game.races.name(r);
    if (m.race.empty() && m.planetsKnown == 0) continue;
    // The cells the influence grid gave the race, as the empire statistics count them.
    if (game.withBorders() && game.grid) m.territory = static_cast<int>(game.races.num(model::Attr::Territory, r));
    rows.push_back(std::move(m));
  }
  return rows;
}

}  // namespace corvane::analysis
