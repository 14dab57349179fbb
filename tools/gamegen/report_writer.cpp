#include "gamegen/report_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "analysis/habitability.h"
#include "gamegen/fleet_writer.h"
#include "gamegen/game_world.h"
#include "model/load_error.h"
#include "model/numbers.h"
#include "model/race_data_file.h"
#include "model/report_file.h"
#include "model/tables.h"
#include "model/text_file.h"

namespace corvane::gamegen {

namespace detail {

std::string gravText(double g) {
  char b[16];
  std::snprintf(b, sizeof b, "%.2fg", g);
  return b;
}

std::string tempText(int t) {
  return std::to_string(t) +
         "\xB0"
         "C";
}  // Latin-1 degree sign
std::string radText(int r) { return std::to_string(r) + "mR"; }

void writeOwnFields(ReportLine& f, const Truth& t) {
  using F = model::ReportField;
  f[F::Mines] = std::to_string(t.mines);
  f[F::Factories] = std::to_string(t.factories);
  char d[16];
  std::snprintf(d, sizeof d, "%.2f%%", t.defence);
  f[F::Defences] = d;
  f[F::SurfaceIron] = std::to_string(t.iron);
  f[F::SurfaceBora] = std::to_string(t.bora);
  f[F::SurfaceGerm] = std::to_string(t.germ);
  f[F::IronMR] = std::to_string(std::max(1, t.mines * t.ironMC / 100));
  f[F::BoraMR] = std::to_string(std::max(1, t.mines * t.boraMC / 100));
  f[F::GermMR] = std::to_string(std::max(1, t.mines * t.germMC / 100));
  f[F::Resources] = std::to_string(std::max(1, t.resources));
  f[F::Scan] = std::to_string(t.scan);
  f[F::PenScan] = std::to_string(t.penScan);
  f[F::GateRange] = std::to_string(t.gateRange);
  f[F::GateMass] = std::to_string(t.gateMass);
}

}  // namespace detail

using namespace detail;
using analysis::gameShownGravity;
using model::Attr;
using model::attrAt;
using model::Cell;
using model::Col;
using model::kMaxPlayers;
using model::kRaceAttributes;
using model::RaceTable;
using model::ReportField;

namespace {

std::vector<MapPlanet> readMap(const std::string& path) {
  std::string text = model::readFileBytes(path);
  auto lines = model::splitLines(text);
  std::vector<MapPlanet> planets;
  for (size_t k = 1; k < lines.size(); ++k) {
    std::string l(lines[k]);
    size_t a = l.find('\t'), b = l.find('\t', a + 1), c = l.find('\t', b + 1);
    if (c == std::string::npos) continue;
    MapPlanet p;
    p.line = l;
    // Positions of a real universe: whole light-years within the 16-bit extent of a map.
    auto x = model::wholeNumber(l.substr(a + 1, b - a - 1));
    auto y = model::wholeNumber(l.substr(b + 1, c - b - 1));
    if (!x || !y || std::fabs(*x) > 32767 || std::fabs(*y) > 32767)
      throw model::LoadError(path, static_cast<int>(k + 1),
                             "the planet's X and Y are not coordinates of a universe");
    p.x = static_cast<int>(*x);
    p.y = static_cast<int>(*y);
    p.name = l.substr(c + 1);
    planets.push_back(p);
  }
  return planets;
}

// Homeworlds stand at least this far apart where the universe has room for every race.
constexpr double kHomeSpacing = 60;
// Draws without a fitting planet after which the spacing is halved: a small or crowded
// universe has no room for every race that far apart. A game that has room never gets near
// this many, so its homeworlds (and the whole game) are what the seed always gave.
constexpr int kMissesBeforeCloser = 10000;

// Range ends the game can set, taken outward from a drawn end: a gravity the game shows,
// a temperature on its 4-degree clicks from -200 C. Radiation ends are whole mR already.
double shownGravityAtOrBelow(double g) {
  int click = analysis::gameGravityClick(g);
  while (click > 0 && gameShownGravity(click) > g) --click;
  return gameShownGravity(click);
}
double shownGravityAtOrAbove(double g) {
  int click = analysis::gameGravityClick(g);
  while (click < 100 && gameShownGravity(click) < g) ++click;
  return gameShownGravity(click);
}
int degreesAtOrBelow(int t) { return -200 + 4 * ((t + 200) / 4); }  // t is -200..200
int degreesAtOrAbove(int t) { return -200 + 4 * ((t + 200 + 3) / 4); }

}  // namespace

int detail::valueFor(const Truth& t) {
  double d = std::fabs(std::log2(t.grav)) * 40 + std::abs(t.temp) / 3.0 + std::abs(t.rad - 50) / 1.5;
  return static_cast<int>(100 - d);
}

const char* const detail::kReportHeader =
    "Planet Name\tOwner\tStarbase\tReport Age\tPopulation\tValue\tProduction Queue\tMines\t"
    "Factories\tDef %\tS Iron\tS Bora\tS Germ\tIron MR\tBora MR\tGerm MR\tIron MC\tBora MC\t"
    "Germ MC\tResources\tGrav\tTemp\tRad\tOrig Grav\tOrig Temp\tOrig Rad\tMax Terra\tCap\t"
    "Scan\tPen Scan\tDriver\tWarp\tRoute\tGate Range\tGate Mass\tDamage\tMarket\t";

const std::vector<std::string>& raceNames() {
  static const std::vector<std::string> names = {"Humanoids",   "Rabbitoids",  "Insectoids",   "Nucleotids",
                                                 "Silicanoids", "Antetherals", "Mad Cats",     "Hicardi",
                                                 "Crusaders",   "Ferret",      "Jelly Makers", "Tritizoids",
                                                 "Kurkonians",  "Wolfen",      "Golems",       "Pah'Tahn"};
  return names;
}

World detail::drawWorld(const GameSpec& plan, Draws& draws) {
  auto uniform = [&](double lo, double hi) { return draws.uniform(lo, hi); };
  auto chance = [&](double p) { return draws.chance(p); };
  auto pick = [&](int lo, int hi) { return draws.pick(lo, hi); };

  World world;
  std::vector<MapPlanet>& map = world.map;
  map = readMap(plan.mapPath);
  const int n = static_cast<int>(map.size());
  if (plan.players < 1 || plan.players > 16)
    throw std::runtime_error("a game has 1 to 16 players, not " + std::to_string(plan.players));
  const int players = plan.players;
  // Every race needs a homeworld of its own.
  if (n < players)
    throw std::runtime_error(plan.mapPath + ": " + std::to_string(n) + " planets are too few for " +
                             std::to_string(players) + " homeworlds");

  // Homeworlds spread over the universe: each race takes the planets nearest its home.
  std::vector<int>& homes = world.homes;
  double spacing = kHomeSpacing;
  int misses = 0;
  while (static_cast<int>(homes.size()) < players) {
    int h = pick(0, n - 1);
    bool farEnough = std::find(homes.begin(), homes.end(), h) == homes.end() &&
                     std::all_of(homes.begin(), homes.end(), [&](int o) {
                       return std::hypot(map[h].x - map[o].x, map[h].y - map[o].y) > spacing;
                     });
    if (farEnough) {
      homes.push_back(h);
      misses = 0;
    } else if (++misses == kMissesBeforeCloser) {
      // Below a light-year any planet not yet a homeworld will do, even one at the same spot.
      spacing = spacing >= 1 ? spacing / 2 : -1;
      misses = 0;
    }
  }
  // Each race's habitable ranges, from which its colonies are chosen.
  std::vector<RaceRanges>& ranges = world.ranges;
  for (int p = 0; p < players; ++p) {
    double gc = std::exp(uniform(std::log(0.3), std::log(3.0)));
    double gw = uniform(1.5, 3.5);
    int tc = pick(-120, 120), tw = pick(30, 80);
    int rc = pick(20, 80), rw = pick(15, 35);
    ranges.push_back({std::max(0.12, gc / gw), std::min(8.0, gc * gw), std::max(-200, tc - tw),
                      std::min(200, tc + tw), std::max(1, rc - rw), std::min(100, rc + rw)});
  }
  // The races as the game holds them: the drawn ranges widened to ends the game can set, so
  // a colony chosen within its owner's drawn range lies within the race's. Nobody is immune
  // and no traits are known, as after a load of new-style reports.
  RaceTable& races = world.races;
  for (int p = 1; p <= players; ++p) {
    const RaceRanges& rr = ranges[p - 1];
    races.at(Attr::RaceName, p) = Cell::fromText(raceNames()[p - 1]);
    races.at(Attr::MinGrav, p) = Cell::fromDouble(shownGravityAtOrBelow(rr.gLow));
    races.at(Attr::MaxGrav, p) = Cell::fromDouble(shownGravityAtOrAbove(rr.gHigh));
    races.at(Attr::MinTemp, p) = Cell::fromDouble(degreesAtOrBelow(rr.tLow));
    races.at(Attr::MaxTemp, p) = Cell::fromDouble(degreesAtOrAbove(rr.tHigh));
    races.at(Attr::MinRad, p) = Cell::fromDouble(rr.rLow);
    races.at(Attr::MaxRad, p) = Cell::fromDouble(rr.rHigh);
    for (Attr flag : {Attr::GravImmune, Attr::TempImmune, Attr::RadImmune})
      races.at(flag, p) = Cell::fromDouble(0);
    races.at(Attr::PRT, p) = Cell::fromText("");
    for (int k = 1; k <= 14; ++k) races.at(model::lrt(k), p) = Cell::fromDouble(0);
    races.at(Attr::RaceNotes, p) = Cell::fromText("");
  }
  // A report's values and a race data record are those of a race in the game.
  for (const auto* list : {&plan.reporting, &plan.raceData})
    for (int p : *list)
      if (p < 1 || p > players)
        throw std::runtime_error("player " + std::to_string(p) + " is not in a game of " +
                                 std::to_string(players) + " players");

  std::vector<Truth>& truth = world.truth;
  truth.resize(n);
  std::vector<std::pair<double, int>> byDistance;
  for (int i = 0; i < n; ++i) {
    Truth& t = truth[i];
    t.grav = std::exp(uniform(std::log(0.12), std::log(8.0)));
    t.temp = pick(-200, 200);
    t.rad = pick(1, 100);
    t.origGrav = t.grav;
    t.origTemp = t.temp;
    t.origRad = t.rad;
    t.ironMC = pick(1, 120);
    t.boraMC = pick(1, 120);
    t.germMC = pick(1, 120);
    int best = 0;
    double bestD = 1e18;
    for (int p = 0; p < players; ++p) {
      double d = std::hypot(map[i].x - map[homes[p]].x, map[i].y - map[homes[p]].y);
      if (d < bestD) {
        bestD = d;
        best = p + 1;
      }
    }
    byDistance.emplace_back(bestD + uniform(0, 80), i);
    t.owner = best;  // provisional: only the nearest share keeps an owner
  }
  std::sort(byDistance.begin(), byDistance.end());
  const int owned = static_cast<int>(plan.ownedFraction * n);
  for (int k = owned; k < n; ++k) truth[byDistance[k].second].owner = 0;
  for (int p = 0; p < players; ++p) truth[homes[p]].owner = p + 1;

  for (int i = 0; i < n; ++i) {
    Truth& t = truth[i];
    bool home = std::find(homes.begin(), homes.end(), i) != homes.end();
    if (t.owner > 0) {
      t.population = home ? pick(800, 1500) * 1000L : pick(1, 1000) * 1000L;
      if (chance(0.05)) t.population = 0;  // a starbase or a fresh outpost
      t.mines = static_cast<int>(t.population / 1000 / pick(2, 8));
      t.factories = static_cast<int>(t.population / 1000 / pick(2, 8));
      t.resources = static_cast<int>(t.population / 1000 + t.factories / 2);
      t.defence = chance(0.5) ? uniform(0, 97.92) : 0;
      t.iron = pick(0, 3000);
      t.bora = pick(0, 3000);
      t.germ = pick(0, 3000);
      t.scan = chance(0.4) ? pick(50, 250) : 0;
      t.penScan = t.scan > 0 && chance(0.3) ? t.scan / 2 : 0;
      if (home || chance(0.25)) {
        static const char* kBases[] = {"Orbital Fort", "Space Dock",     "Space Station", "Ultra Station",
                                       "Death Star",   "Starter Colony", "Fuel Depot",    "Warbase"};
        t.starbase = home ? "Starter Colony" : kBases[pick(0, 7)];
        if (plan.stargates && chance(0.3)) {
          t.gateRange = chance(0.2) ? -1 : pick(1, 12) * 100;
          t.gateMass = chance(0.2) ? -1 : pick(1, 10) * 100;
        }
      }
      // Races settle what suits them: the current environment lies in the owner's ranges
      // (mostly; a few colonies are marginal), the original one a little off (terraformed).
      const RaceRanges& rr = ranges[t.owner - 1];
      t.grav = std::exp(uniform(std::log(rr.gLow), std::log(rr.gHigh)) * (chance(0.1) ? 1.2 : 1.0));
      t.grav = std::clamp(t.grav, 0.12, 8.0);
      t.temp = std::clamp(pick(rr.tLow, rr.tHigh) + (chance(0.1) ? pick(-20, 20) : 0), -200, 200);
      t.rad = std::clamp(pick(rr.rLow, rr.rHigh) + (chance(0.1) ? pick(-10, 10) : 0), 1, 100);
      t.origGrav = std::clamp(t.grav * uniform(0.85, 1.15), 0.12, 8.0);
      t.origTemp = std::clamp(t.temp + pick(-12, 12), -200, 200);
      t.origRad = std::clamp(t.rad + pick(-6, 6), 1, 100);
    }
    t.formerOwner = t.owner;
    t.formerPopulation = t.population;
    if (plan.lostPlanets && chance(0.04)) {
      // Years ago somebody else held it: an old report still shows that.
      t.formerOwner = pick(1, players);
      t.formerPopulation = pick(5, 300) * 1000L;
    }
  }

  world.reporting = plan.reporting;
  if (world.reporting.empty())
    for (int p = 1; p <= players; ++p) world.reporting.push_back(p);
  return world;
}

void detail::writeMapFile(const World& world, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "#\tX\tY\tName\r\n";
  for (const auto& p : world.map) out << p.line << "\r\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

void detail::writeRaceDataFile(const World& world, const std::vector<int>& players, const std::string& path) {
  RaceTable known;
  for (int p : players)
    for (int a = 1; a <= kRaceAttributes; ++a) known.at(attrAt(a), p) = world.races.at(attrAt(a), p);
  std::ofstream out(path, std::ios::binary);
  out << raceDataFileText(known);
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> writeGame(const GameSpec& plan) {
  Draws draws(plan.seed);
  auto chance = [&](double p) { return draws.chance(p); };
  auto pick = [&](int lo, int hi) { return draws.pick(lo, hi); };
  const World world = drawWorld(plan, draws);
  const std::vector<MapPlanet>& map = world.map;
  const std::vector<Truth>& truth = world.truth;
  const RaceTable& races = world.races;
  const int n = static_cast<int>(map.size());

  std::vector<std::string> written;
  writeMapFile(world, plan.outBase + ".map");
  written.push_back(plan.outBase + ".map");
  if (!plan.raceData.empty()) {
    writeRaceDataFile(world, plan.raceData, plan.outBase + ".CVD");
    written.push_back(plan.outBase + ".CVD");
  }

  // The Value a report shows is the planet's hab for the reporting player's race, from the
  // environment exactly as the line writes it.
  model::PlanetTable seen(1);
  auto valueShown = [&](int me, ReportLine& f) {
    seen.at(1, model::Col::Grav) = Cell::fromText(f[ReportField::Grav]);
    seen.at(1, model::Col::Temp) = Cell::fromText(f[ReportField::Temp]);
    seen.at(1, model::Col::Rad) = Cell::fromText(f[ReportField::Rad]);
    return analysis::calcHabValue(races, seen, me, 1, model::HabRule::Game);
  };

  const auto& names = raceNames();
  for (int me : world.reporting) {
    std::string path = plan.outBase + ".P" + std::to_string(me);
    std::ofstream out(path, std::ios::binary);
    out << kReportHeader << "\r\n";
    for (int i = 0; i < n; ++i) {
      const Truth& t = truth[i];
      bool mine = t.owner == me;
      double near = 1e18;
      for (int j = 0; j < n; ++j)
        if (truth[j].owner == me) near = std::min(near, std::hypot(map[i].x - map[j].x, map[i].y - map[j].y));
      bool scanned = mine || near <= plan.scanRange;
      // A race's own report never lists a planet it lost long ago and forgot.
      bool lostFromView = plan.lostPlanets && t.formerOwner == me && t.owner != me;
      if (lostFromView) continue;
      bool seenOnce = !scanned && chance(plan.knownFraction);
      if (!scanned && !seenOnce) continue;

      int age = scanned ? 0 : pick(1, 12);
      int viewOwner = scanned ? t.owner : t.formerOwner;
      long viewPop = scanned ? t.population : t.formerPopulation;
      ReportLine f;
      using F = ReportField;
      f[F::PlanetName] = map[i].name;
      f[F::Owner] = viewOwner > 0 ? names[viewOwner - 1] : "";
      f[F::Starbase] = viewOwner > 0 ? t.starbase : "";
      f[F::ReportAge] = std::to_string(age);
      f[F::Population] = viewOwner > 0 || viewPop > 0 ? std::to_string(viewPop) : "";
      f[F::ProductionQueue] = mine ? std::string(t.population > 0 ? "Factory (5), Mine (5)" : "") : "";
      if (mine) {
        writeOwnFields(f, t);
      } else if (viewOwner == 0 && scanned && chance(0.3)) {
        f[F::IronMR] = f[F::BoraMR] = f[F::GermMR] = "-1";  // remote-mined by somebody
      }
      f[F::IronMC] = std::to_string(t.ironMC);
      f[F::BoraMC] = std::to_string(t.boraMC);
      f[F::GermMC] = std::to_string(t.germMC);
      f[F::Grav] = gravText(t.grav);
      f[F::Temp] = tempText(t.temp);
      f[F::Rad] = radText(t.rad);
      f[F::OrigGrav] = gravText(t.origGrav);
      f[F::OrigTemp] = tempText(t.origTemp);
      f[F::OrigRad] = radText(t.origRad);
      f[F::HabValue] = std::to_string(valueShown(me, f)) + "%";
      f[F::TerraValue] = std::to_string(std::min(100, valueFor(t) + pick(0, 20))) + "%";
      f[F::CapPercent] = std::to_string(pick(0, 100)) + "%";
      std::string line;
      for (const auto& field : f.fields) line += field + "\t";
      out << line << "\r\n";
    }
    if (!out) throw std::runtime_error("cannot write " + path);
    written.push_back(path);
  }
  if (plan.fleets >= 0) {
    const Fleets fleets(world, plan.fleets, fleetSeed(plan.seed));
    for (int me : world.reporting) {
      const std::string path = plan.outBase + ".F" + std::to_string(me);
      std::ofstream out(path, std::ios::binary);
      out << fleets.report(world, me, false, plan.scanRange);
      if (!out) throw std::runtime_error("cannot write " + path);
      written.push_back(path);
    }
  }
  return written;
}

}  // namespace corvane::gamegen
