/*
 * Rates each planet with a small whole-number score and condenses the planet table into one set of
 * totals and estimated habitability ranges per race. Planets are matched to races by the owner's
 * name, not by player number. The ranges live in the race table while they are being built: they
 * are set to inverted starting values, stretched by one owned planet after another, and widened
 * once at the end, so the three range functions must run in that order. The planet score and the
 * expansion worth read only planet columns and do not depend on the race totals.
 */
#include "analysis/scores.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/numbers.h"

namespace corvane::analysis {

using model::Attr;
using model::Cell;
using model::Col;
using model::kMaxPlayers;
using model::PlanetTable;
using model::RaceTable;

// Concentrations of 60, 60 and 60 weigh 90 + 60 + 120 = 270, which over 4.5 is 60 again, so the
// divisor makes this a weighted mean; a hab value of 50 then halves it to 30. A negative hab value
// gives a negative worth.
double expansionWorth(const PlanetTable& planets, int row) {
  const double weighted =
      planets.num(row, Col::IronMC) * 1.5 + planets.num(row, Col::BoraMC) + planets.num(row, Col::GermMC) * 2;
  return weighted / 4.5 * planets.num(row, Col::Hab) / 100;
}

void calcPlanetScores(model::Game& game) {
  PlanetTable& planets = game.planets;
  for (int i = 1; i <= planets.rowCount(); ++i) {
    const double population = planets.num(i, Col::Population);
    const double resources = planets.num(i, Col::Resources);

    // Halves round to the even number: 250000 colonists give 2 points and 350000 give 4. The limit
    // of 6 is already reached at 550000, where 5.5 rounds up to 6.
    double popPoints = std::min(model::roundHalfEven(population / 100000), 6.0);
    // An Empty starbase (planet in no report) is no starbase either.
    const Cell& starbase = planets.at(i, Col::Starbase);
    double basePoints = starbase.length() > 0 && !starbase.textEquals("None") ? 3 : 0;
    // Without a resources figure the resources are estimated from the colonists.
    double resourcePoints =
        resources > 0 ? model::roundHalfEven(resources / 30) : model::roundHalfEven(population / 500 / 30);

    // A planet with 250000 colonists, a starbase and no resources figure gets 2 + 3 + 17 = 22, the
    // 17 being 250000 / 500 / 30 = 16.67 rounded.
    planets.at(i, Col::StarsScore) = Cell::fromInt16(model::toInt16(popPoints + basePoints + resourcePoints));
  }
}

namespace {

// Whether planet i belongs to the race named `name`. A race without a name owns nothing,
// although an unowned planet's owner text "" would equal it.
bool ownedBy(const PlanetTable& planets, int i, const std::string& name) {
  return !name.empty() && planets.at(i, Col::Owner).textEquals(name);
}

void setNumber(RaceTable& races, Attr a, int r, double v) { races.at(a, r) = Cell::fromDouble(v); }

// Immunities, traits and notes come back from the race data file later in the load.
void resetTraits(RaceTable& races, int r) {
  races.at(Attr::GravImmune, r) = Cell::fromInt16(0);
  races.at(Attr::TempImmune, r) = Cell::fromInt16(0);
  races.at(Attr::RadImmune, r) = Cell::fromInt16(0);
  races.at(Attr::PRT, r) = Cell::fromText("");
  for (int k = 1; k <= 14; ++k) races.at(model::lrt(k), r) = Cell::fromInt16(0);
  races.at(Attr::RaceNotes, r) = Cell::fromText("");
}

}  // namespace

// The ends start the wrong way round so that the first planet inside the scales sets both of them
// without a special case. A race that takes in no planet keeps its low ends above its high ends.
void startHabRanges(RaceTable& races, int r) {
  setNumber(races, Attr::MinGrav, r, 8);
  setNumber(races, Attr::MaxGrav, r, 0.12);
  setNumber(races, Attr::MinTemp, r, 200);
  setNumber(races, Attr::MaxTemp, r, -200);
  setNumber(races, Attr::MinRad, r, 100);
  setNumber(races, Attr::MaxRad, r, 0);
}

void includeInHabRanges(RaceTable& races, int r, double g, double t, double rad) {
  // Both ends are tested independently, not with an else, because the first planet usually has to
  // move both: gravity 1 is below 8 and above 0.12, so the range becomes 1 to 1.
  if (g < races.num(Attr::MinGrav, r)) setNumber(races, Attr::MinGrav, r, g);
  if (g > races.num(Attr::MaxGrav, r)) setNumber(races, Attr::MaxGrav, r, g);
  if (t < races.num(Attr::MinTemp, r)) setNumber(races, Attr::MinTemp, r, t);
  if (t > races.num(Attr::MaxTemp, r)) setNumber(races, Attr::MaxTemp, r, t);
  if (rad < races.num(Attr::MinRad, r)) setNumber(races, Attr::MinRad, r, rad);
  if (rad > races.num(Attr::MaxRad, r)) setNumber(races, Attr::MaxRad, r, rad);
  // No race lives below the lowest gravity of the scale.
  if (races.num(Attr::MinGrav, r) < 0.12) setNumber(races, Attr::MinGrav, r, 0.12);
}

void widenHabRanges(RaceTable& races, int r) {
  const double minGrav = races.num(Attr::MinGrav, r);
  double maxGrav = races.num(Attr::MaxGrav, r);
  // Only the high end moves. A single gravity of 1 gives 1 to 1.75, whose ratio of 0.57 passes the
  // next test unchanged; 2 to 2.4 has ratio 0.83 and becomes 2 to 2.9. A second call could add
  // another 0.5, so this runs once per estimate.
  if (maxGrav == minGrav) maxGrav = 1.75 * minGrav;
  if (minGrav / maxGrav > 0.75) maxGrav = maxGrav + 0.5;
  if (maxGrav > 8) maxGrav = 8;
  setNumber(races, Attr::MaxGrav, r, maxGrav);

  const double minTemp = races.num(Attr::MinTemp, r);
  double maxTemp = races.num(Attr::MaxTemp, r);
  // Any real span, however narrow, is left alone; only equal ends are spread. A single temperature
  // of 50 gives 50 to 130, while 150 would give 230 and is held at 200.
  if (maxTemp == minTemp) maxTemp = minTemp + 80;
  if (maxTemp > 200) maxTemp = 200;
  setNumber(races, Attr::MaxTemp, r, maxTemp);

  const double minRad = races.num(Attr::MinRad, r);
  double maxRad = races.num(Attr::MaxRad, r);
  if (maxRad == minRad) maxRad = minRad + 20;
  if (maxRad > 100) maxRad = 100;
  setNumber(races, Attr::MaxRad, r, maxRad);
}

void calcRaceTotals(model::Game& game) {
  const PlanetTable& planets = game.planets;
  RaceTable& races = game.races;

  // The names are copied once, as each is compared with every planet row, in the totals and again
  // in the range estimate.
  std::array<std::string, kMaxPlayers + 1> names;
  for (int r = 1; r <= kMaxPlayers; ++r) names[r] = races.name(r);

  for (int r = 1; r <= kMaxPlayers; ++r) {
    double count = 0, major = 0, population = 0, mines = 0, factories = 0, resources = 0;
    double iron = 0, bora = 0, germ = 0;
    for (int i = 1; i <= planets.rowCount(); ++i) {
      if (!ownedBy(planets, i, names[r])) continue;
      const double pop = planets.num(i, Col::Population);
      count += 1;
      // The bound itself does not count: a planet with exactly 245000 colonists is not a major
      // one.
      if (pop > 245000) major += 1;
      population += pop;
      mines += planets.num(i, Col::Mines);
      factories += planets.num(i, Col::Factories);
      resources += planets.num(i, Col::Resources);
      iron += planets.num(i, Col::StoredIron);
      bora += planets.num(i, Col::StoredBora);
      germ += planets.num(i, Col::StoredGerm);
    }
    setNumber(races, Attr::MajorPlanets, r, major);
    setNumber(races, Attr::TotalPlanets, r, count);
    setNumber(races, Attr::TotalPopulation, r, population);
    setNumber(races, Attr::TotalMines, r, mines);
    setNumber(races, Attr::TotalFactories, r, factories);
    setNumber(races, Attr::TotalResources, r, resources);
    // This comes before the return for old-style reports, so those games also get fresh starting
    // ranges instead of values left from an earlier calculation.
    startHabRanges(races, r);
    // The territory is the count of influence-grid cells, added when the grid is built.
    setNumber(races, Attr::Territory, r, 0);
    setNumber(races, Attr::TotalIron, r, iron / 1000);
    setNumber(races, Attr::TotalBora, r, bora / 1000);
    setNumber(races, Attr::TotalGerm, r, germ / 1000);
    races.at(Attr::PlayerNo, r) = Cell::fromInt16(static_cast<int16_t>(r));
  }

  // Old-style reports carry no environments to estimate from.
  if (!game.advanced()) return;

  // Each race's ranges are guessed as the span of the environments of the planets it holds.
  for (int i = 1; i <= planets.rowCount(); ++i) {
    if (planets.at(i, Col::Owner).length() == 0) continue;
    const double g = planets.num(i, Col::Grav);
    const double t = planets.num(i, Col::Temp);
    const double rad = planets.num(i, Col::Rad);
    for (int r = 1; r <= kMaxPlayers; ++r) {
      if (!ownedBy(planets, i, names[r])) continue;
      includeInHabRanges(races, r, g, t, rad);
    }
  }

  // Widening waits until every planet has been taken in. Done earlier, it would store an invented
  // high end, such as 1.75 for a lone gravity of 1, that later planets could not lower.
  for (int r = 1; r <= kMaxPlayers; ++r) {
    widenHabRanges(races, r);
    resetTraits(races, r);
  }
}

}  // namespace corvane::analysis
