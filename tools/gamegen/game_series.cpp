#include "gamegen/game_series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "analysis/habitability.h"
#include "gamegen/fleet_writer.h"
#include "gamegen/game_world.h"

namespace corvane::gamegen {

using namespace detail;
using analysis::calcHabValue;
using analysis::gameShownGravity;
using model::Attr;
using model::Cell;
using model::Col;
using model::HabRule;
using model::kMaxPlayers;
using model::kReportFields;
using model::PlanetTable;
using model::RaceTable;
using model::ReportField;

namespace {

// The designs a race builds over a planet of its own; a starter colony comes only with a
// homeworld.
const char* const kBuiltBases[] = {"Orbital Fort", "Space Dock", "Space Station", "Ultra Station",
                                   "Death Star",   "Fuel Depot", "Warbase"};
// The coverage at which the sphere of influence counts a planet's defences as full.
constexpr double kFullDefence = 97.92;
// How far a race's colony ships go from one of its planets, and how far its fleets strike,
// as shares of the scanner range: races settle and fight what they can see.
constexpr double kColonyReach = 1.25;
constexpr double kStrikeReach = 0.8;
// The colonisation candidates a colony ship weighs: the nearest unowned planets. It settles
// the best of them, even one a little hostile, which the race then terraforms.
constexpr int kColonyCandidates = 12;
constexpr int kWorstColony = -20;

long hundreds(double population) { return population <= 0 ? 0 : static_cast<long>(population) / 100 * 100; }

// What a player last saw of a planet.
struct Sight {
  int year = 0;  // 0: never seen
  int owner = 0;
  long population = 0;
  std::string starbase = "None";
  std::array<std::string, 3> environment;  // gravity, temperature, radiation as written
  int hab = 0;                             // the planet's value for the player's race in that environment
  bool remote = false;
};

struct Neighbour {
  double distance;
  int planet;
};

class Series {
 public:
  Series(const GameSpec& plan, World world, Draws& draws);
  void firstYear(int year);
  void nextYear(int year);
  std::string report(int me, int year, bool oldStyle);
  const World& world() const { return world_; }

 private:
  int habOf(int race, int planet);
  // What a planet holds for a race: 20 000 people for every percent of hab (a race late
  // in the game, its maximum population raised by its techs).
  long capacity(int race, int planet) { return std::max(0, habOf(race, planet)) * 20000L; }
  void setEnvironment(int planet);
  void grow(int planet, std::vector<char>& changed);
  void abandon(int planet);
  void see(int year, const std::vector<int>& formerOwners);
  void sight(int me, int planet, int year);

  const GameSpec& plan_;
  World world_;
  Draws& draws_;
  int n_, players_;
  std::vector<char> home_;
  std::vector<std::vector<Neighbour>> near_;                    // within colony reach, nearest first
  std::vector<char> remote_;                                    // an unowned planet someone mines from orbit
  std::vector<int> terraBonus_;                                 // fixed per planet: the value after terraforming
  PlanetTable environment_;                                     // the environment as reports write it, for the hab
  std::vector<std::array<std::string, 3>> envText_, origText_;  // the same, and before terraforming
  std::vector<int> envVersion_;
  std::vector<int> habCache_, habVersion_;  // per race and planet
  std::vector<std::vector<Sight>> sights_;  // per player 1..16 and planet
};

Series::Series(const GameSpec& plan, World world, Draws& draws)
    : plan_(plan),
      world_(std::move(world)),
      draws_(draws),
      n_(static_cast<int>(world_.map.size())),
      players_(plan.players),
      home_(static_cast<size_t>(n_), 0),
      near_(static_cast<size_t>(n_)),
      remote_(static_cast<size_t>(n_), 0),
      terraBonus_(static_cast<size_t>(n_), 0),
      environment_(n_),
      envText_(static_cast<size_t>(n_)),
      origText_(static_cast<size_t>(n_)),
      envVersion_(static_cast<size_t>(n_), 1),
      habCache_(static_cast<size_t>(n_) * (kMaxPlayers + 1), 0),
      habVersion_(static_cast<size_t>(n_) * (kMaxPlayers + 1), 0),
      sights_(kMaxPlayers + 1, std::vector<Sight>(static_cast<size_t>(n_))) {
  for (int h : world_.homes) home_[static_cast<size_t>(h)] = 1;
  const double reach = plan.scanRange * kColonyReach;
  for (int i = 0; i < n_; ++i) {
    const MapPlanet& a = world_.map[static_cast<size_t>(i)];
    for (int j = 0; j < n_; ++j) {
      if (j == i) continue;
      const MapPlanet& b = world_.map[static_cast<size_t>(j)];
      const double d = std::hypot(a.x - b.x, a.y - b.y);
      if (d <= reach) near_[static_cast<size_t>(i)].push_back({d, j});
    }
    std::sort(near_[static_cast<size_t>(i)].begin(), near_[static_cast<size_t>(i)].end(),
              [](const Neighbour& x, const Neighbour& y) {
                return x.distance != y.distance ? x.distance < y.distance : x.planet < y.planet;
              });
    setEnvironment(i);
    const Truth& t = world_.truth[static_cast<size_t>(i)];
    origText_[static_cast<size_t>(i)] = {gravText(t.origGrav), tempText(t.origTemp), radText(t.origRad)};
    terraBonus_[static_cast<size_t>(i)] = draws_.pick(0, 20);
  }
}

void Series::setEnvironment(int i) {
  const Truth& t = world_.truth[static_cast<size_t>(i)];
  std::array<std::string, 3>& text = envText_[static_cast<size_t>(i)];
  text = {gravText(t.grav), tempText(t.temp), radText(t.rad)};
  environment_.at(i + 1, Col::Grav) = Cell::fromText(text[0]);
  environment_.at(i + 1, Col::Temp) = Cell::fromText(text[1]);
  environment_.at(i + 1, Col::Rad) = Cell::fromText(text[2]);
  ++envVersion_[static_cast<size_t>(i)];
}

// The game's hab of the race for the planet's environment as a report writes it, computed
// again only when the environment changes.
int Series::habOf(int race, int i) {
  const size_t k = static_cast<size_t>(race) * static_cast<size_t>(n_) + static_cast<size_t>(i);
  if (habVersion_[k] != envVersion_[static_cast<size_t>(i)]) {
    habCache_[k] = calcHabValue(world_.races, environment_, race, i + 1, HabRule::Game);
    habVersion_[k] = envVersion_[static_cast<size_t>(i)];
  }
  return habCache_[k];
}

void Series::sight(int me, int i, int year) {
  const Truth& t = world_.truth[static_cast<size_t>(i)];
  Sight& s = sights_[static_cast<size_t>(me)][static_cast<size_t>(i)];
  s.year = year;
  s.owner = t.owner;
  s.population = t.population;
  s.starbase = t.starbase;
  s.environment = envText_[static_cast<size_t>(i)];
  s.hab = habOf(me, i);
  s.remote = t.owner == 0 && remote_[static_cast<size_t>(i)];
}

// Each player sees its own planets, those in its scanners' range, those it lost this year
// (the battle's report) and a few its scouts pass anywhere in the universe.
void Series::see(int year, const std::vector<int>& formerOwners) {
  std::vector<char> seen(static_cast<size_t>(n_));
  for (int me = 1; me <= players_; ++me) {
    std::fill(seen.begin(), seen.end(), 0);
    for (int i = 0; i < n_; ++i) {
      if (world_.truth[static_cast<size_t>(i)].owner != me) continue;
      seen[static_cast<size_t>(i)] = 1;
      for (const Neighbour& b : near_[static_cast<size_t>(i)]) {
        if (b.distance > plan_.scanRange) break;
        seen[static_cast<size_t>(b.planet)] = 1;
      }
    }
    for (size_t i = 0; i < formerOwners.size(); ++i)
      if (formerOwners[i] == me) seen[i] = 1;
    for (int scouts = draws_.pick(0, 3); scouts > 0; --scouts)
      seen[static_cast<size_t>(draws_.pick(0, n_ - 1))] = 1;
    for (int i = 0; i < n_; ++i)
      if (seen[static_cast<size_t>(i)]) sight(me, i, year);
  }
}

void Series::firstYear(int year) {
  see(year, {});
  // Views of earlier years: what a player saw of a planet then, as the single game's stale
  // reports show it. A race has forgotten the planets it lost long ago.
  for (int me = 1; me <= players_; ++me)
    for (int i = 0; i < n_; ++i) {
      Sight& s = sights_[static_cast<size_t>(me)][static_cast<size_t>(i)];
      const Truth& t = world_.truth[static_cast<size_t>(i)];
      if (s.year != 0) continue;
      if (plan_.lostPlanets && t.formerOwner == me && t.owner != me) continue;
      if (!draws_.chance(plan_.knownFraction)) continue;
      sight(me, i, year - draws_.pick(1, 12));
      s.owner = t.formerOwner;
      s.population = t.formerPopulation;
      if (t.formerOwner != t.owner) s.starbase = "None";
    }
}

void Series::abandon(int i) {
  Truth& t = world_.truth[static_cast<size_t>(i)];
  t.owner = 0;
  t.population = 0;
  t.starbase = "None";
  t.mines = t.factories = t.resources = 0;
  t.defence = 0;
  t.scan = t.penScan = 0;
  t.gateRange = t.gateMass = 0;
}

// A year of an owned planet: people, works, mining, terraforming, defences, scanners and
// starbases.
void Series::grow(int i, std::vector<char>& changed) {
  Truth& t = world_.truth[static_cast<size_t>(i)];
  const int p = t.owner;
  const bool home = home_[static_cast<size_t>(i)];
  if (t.population > 0) {
    // Towards what the planet holds for its owner, faster for
    // some races than for others; a planet the race cannot live on loses its people.
    const double cap = static_cast<double>(capacity(p, i));
    const double growth = 0.10 + 0.01 * ((p - 1) % 8);
    double pop = static_cast<double>(t.population);
    if (cap <= 0)
      pop -= pop * 0.15 + 1000;
    else if (pop < cap)
      pop += pop * growth * (1 - pop / cap);
    else
      pop -= (pop - cap) * 0.1;
    t.population = hundreds(pop);
    if (home) t.population = std::max(t.population, 10000L);
    if (t.population == 0) {
      abandon(i);
      changed[static_cast<size_t>(i)] = 1;
      return;
    }
  }
  // Terraforming: a step of the environment towards the middle of the owner's ranges, every
  // year where the race cannot live yet.
  if (draws_.chance(habOf(p, i) > 0 ? 0.25 : 1.0)) {
    const RaceRanges& r = world_.ranges[static_cast<size_t>(p - 1)];
    const double gMid = std::sqrt(r.gLow * r.gHigh);
    const int tMid = (r.tLow + r.tHigh) / 2, rMid = (r.rLow + r.rHigh) / 2;
    bool moved = false;
    if (std::fabs(std::log(t.grav / gMid)) > 0.05) {
      t.grav = std::clamp(t.grav < gMid ? t.grav * 1.04 : t.grav / 1.04, 0.12, 8.0);
      moved = true;
    }
    if (std::abs(t.temp - tMid) > 4) {
      t.temp = std::clamp(t.temp + (t.temp < tMid ? 4 : -4), -200, 200);
      moved = true;
    }
    if (std::abs(t.rad - rMid) > 2) {
      t.rad = std::clamp(t.rad + (t.rad < rMid ? 2 : -2), 1, 100);
      moved = true;
    }
    if (moved) setEnvironment(i);
  }
  // Ten mines and ten factories for every 10 000 people, built a few at a time.
  const int works = static_cast<int>(t.population / 1000);
  if (t.mines < works) t.mines += std::min(works - t.mines, draws_.pick(0, 5 + works / 10));
  if (t.factories < works) t.factories += std::min(works - t.factories, draws_.pick(0, 5 + works / 10));
  t.resources = static_cast<int>(t.population / 1000 + t.factories / 2);
  auto mine = [&](int& surface, int& concentration) {
    surface = std::max(0, surface + t.mines * concentration / 100 - draws_.pick(0, 1 + t.resources / 2));
    if (t.mines > 0 && concentration > 1 && draws_.chance(0.1)) --concentration;
  };
  mine(t.iron, t.ironMC);
  mine(t.bora, t.boraMC);
  mine(t.germ, t.germMC);
  if (t.population >= 10000 && draws_.chance(0.2))
    t.defence = std::min(kFullDefence, t.defence + draws_.uniform(0, 12));
  else if (draws_.chance(0.03))
    t.defence = draws_.uniform(0, t.defence);  // bombed
  if (t.scan == 0 && t.population > 0 && draws_.chance(0.05)) {
    t.scan = draws_.pick(50, 250);
    t.penScan = draws_.chance(0.3) ? t.scan / 2 : 0;
  }
  if (home) return;  // a homeworld keeps its starter colony
  if (t.starbase == "None") {
    if (t.population > 0 && draws_.chance(0.04)) {
      t.starbase = kBuiltBases[draws_.pick(0, static_cast<int>(std::size(kBuiltBases)) - 1)];
      if (plan_.stargates && draws_.chance(0.3)) {
        t.gateRange = draws_.chance(0.2) ? -1 : draws_.pick(1, 12) * 100;
        t.gateMass = draws_.chance(0.2) ? -1 : draws_.pick(1, 10) * 100;
      }
    }
  } else if (draws_.chance(0.03)) {
    t.starbase = "None";  // destroyed
    t.gateRange = t.gateMass = 0;
  }
}

void Series::nextYear(int year) {
  std::vector<Truth>& truth = world_.truth;
  std::vector<int> formerOwners(static_cast<size_t>(n_));
  for (int i = 0; i < n_; ++i) formerOwners[static_cast<size_t>(i)] = truth[static_cast<size_t>(i)].owner;
  std::vector<char> changed(static_cast<size_t>(n_), 0);

  for (int i = 0; i < n_; ++i) {
    if (truth[static_cast<size_t>(i)].owner > 0)
      grow(i, changed);
    else if (draws_.chance(0.05))
      remote_[static_cast<size_t>(i)] = !remote_[static_cast<size_t>(i)];
  }

  // Captures: a populated planet falls to the race of the nearest foreign planet within
  // striking range, less often behind defences and a starbase. Homeworlds hold.
  for (int i = 0; i < n_; ++i) {
    Truth& t = truth[static_cast<size_t>(i)];
    if (t.owner == 0 || t.population == 0 || home_[static_cast<size_t>(i)] || changed[static_cast<size_t>(i)])
      continue;
    int attacker = 0;
    for (const Neighbour& b : near_[static_cast<size_t>(i)]) {
      if (b.distance > plan_.scanRange * kStrikeReach) break;
      const int o = truth[static_cast<size_t>(b.planet)].owner;
      if (o != 0 && o != t.owner) {
        attacker = o;
        break;
      }
    }
    if (attacker == 0) continue;
    const double odds = 0.05 * (1 - t.defence / 100) * (t.starbase == "None" ? 1.0 : 0.5);
    if (!draws_.chance(odds)) continue;
    t.owner = attacker;
    t.population = std::max(1000L, hundreds(static_cast<double>(t.population) * draws_.uniform(0.1, 0.5)));
    t.starbase = "None";
    t.gateRange = t.gateMass = 0;
    t.defence = 0;
    t.scan = t.penScan = 0;
    changed[static_cast<size_t>(i)] = 1;
  }

  // A few small colonies are given up.
  for (int i = 0; i < n_; ++i) {
    const Truth& t = truth[static_cast<size_t>(i)];
    if (t.owner == 0 || home_[static_cast<size_t>(i)] || changed[static_cast<size_t>(i)] || t.population >= 50000)
      continue;
    if (draws_.chance(0.015)) {
      abandon(i);
      changed[static_cast<size_t>(i)] = 1;
    }
  }

  // Colonisation: colony ships leave a planet of the race for the best of the nearest
  // unowned planets it can live on.
  std::vector<std::vector<int>> own(static_cast<size_t>(players_) + 1);
  for (int i = 0; i < n_; ++i) own[static_cast<size_t>(truth[static_cast<size_t>(i)].owner)].push_back(i);
  for (int p = 1; p <= players_; ++p) {
    const std::vector<int>& from = own[static_cast<size_t>(p)];
    if (from.empty() || !draws_.chance(0.7)) continue;
    for (int ships = draws_.pick(1, 2); ships > 0; --ships) {
      const int source = from[static_cast<size_t>(draws_.pick(0, static_cast<int>(from.size()) - 1))];
      int best = -1, bestHab = kWorstColony, weighed = 0;
      for (const Neighbour& b : near_[static_cast<size_t>(source)]) {
        const Truth& c = truth[static_cast<size_t>(b.planet)];
        if (c.owner != 0 || changed[static_cast<size_t>(b.planet)]) continue;
        const int hab = habOf(p, b.planet);
        if (hab > bestHab) best = b.planet, bestHab = hab;
        if (++weighed == kColonyCandidates) break;
      }
      if (best < 0) continue;
      Truth& t = truth[static_cast<size_t>(best)];
      abandon(best);
      t.owner = p;
      t.population = draws_.pick(10, 30) * 1000L;
      t.resources = static_cast<int>(t.population / 1000);
      remote_[static_cast<size_t>(best)] = 0;
      changed[static_cast<size_t>(best)] = 1;
    }
  }

  for (int i = 0; i < n_; ++i)
    if (formerOwners[static_cast<size_t>(i)] == truth[static_cast<size_t>(i)].owner)
      formerOwners[static_cast<size_t>(i)] = 0;
  see(year, formerOwners);
}

std::string Series::report(int me, int year, bool oldStyle) {
  const auto& names = raceNames();
  // The old-style report holds the fields up to Resources and leaves no tab behind the last.
  const size_t fields = oldStyle ? static_cast<size_t>(ReportField::Resources) : kReportFields;
  std::string header = kReportHeader;
  if (oldStyle) header = header.substr(0, header.find("\tGrav\t"));
  std::string text = header + "\r\n";
  text.reserve(static_cast<size_t>(n_) * 200);  // the longest lines, the player's own
  for (int i = 0; i < n_; ++i) {
    const Sight& s = sights_[static_cast<size_t>(me)][static_cast<size_t>(i)];
    if (s.year == 0) continue;
    const Truth& t = world_.truth[static_cast<size_t>(i)];
    const bool mine = t.owner == me;
    ReportLine f;
    using F = ReportField;
    f[F::PlanetName] = world_.map[static_cast<size_t>(i)].name;
    f[F::Owner] = s.owner > 0 ? names[static_cast<size_t>(s.owner - 1)] : "";
    f[F::Starbase] = s.owner > 0 ? s.starbase : "";
    f[F::ReportAge] = std::to_string(year - s.year);
    f[F::Population] = s.owner > 0 || s.population > 0 ? std::to_string(s.population) : "";
    f[F::ProductionQueue] = mine && t.population > 0 ? "Factory (5), Mine (5)" : "";
    if (mine) {
      writeOwnFields(f, t);
    } else if (s.remote) {
      f[F::IronMR] = f[F::BoraMR] = f[F::GermMR] = "-1";
    }
    f[F::IronMC] = std::to_string(t.ironMC);
    f[F::BoraMC] = std::to_string(t.boraMC);
    f[F::GermMC] = std::to_string(t.germMC);
    const auto& orig = origText_[static_cast<size_t>(i)];
    f[F::Grav] = s.environment[0];
    f[F::Temp] = s.environment[1];
    f[F::Rad] = s.environment[2];
    f[F::OrigGrav] = orig[0];
    f[F::OrigTemp] = orig[1];
    f[F::OrigRad] = orig[2];
    f[F::HabValue] = std::to_string(s.hab) + "%";
    f[F::TerraValue] = std::to_string(std::min(100, valueFor(t) + terraBonus_[static_cast<size_t>(i)])) + "%";
    // The population as a share of what the planet holds for its owner.
    const long cap = s.owner > 0 && s.population > 0 ? capacity(s.owner, i) : 0;
    f[F::CapPercent] = std::to_string(cap > 0 ? s.population * 100 / cap : 0) + "%";
    for (size_t k = 0; k < fields; ++k) {
      text += f.fields[k];
      if (!oldStyle || k + 1 < fields) text += '\t';
    }
    text += "\r\n";
  }
  return text;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string turnFileHeader(uint32_t gameId, int year, int player) {
  const int turn = year - kFirstGameYear;
  std::string h(18, '\0');
  // The block's own header: type 8 (file header) in the top six bits, 16 bytes of data.
  const unsigned block = (8u << 10) | 16u;
  h[0] = static_cast<char>(block & 0xFF);
  h[1] = static_cast<char>(block >> 8);
  h.replace(2, 4, "J3J3");
  for (int k = 0; k < 4; ++k) h[static_cast<size_t>(6 + k)] = static_cast<char>((gameId >> (8 * k)) & 0xFF);
  // The game's version, 2.83 in major, minor and increment bits.
  const unsigned version = (2u << 12) | (83u << 5);
  h[10] = static_cast<char>(version & 0xFF);
  h[11] = static_cast<char>(version >> 8);
  h[12] = static_cast<char>(turn & 0xFF);
  h[13] = static_cast<char>((turn >> 8) & 0xFF);
  h[14] = static_cast<char>((player - 1) & 0x1F);  // the player's index, no salt
  return h;
}

std::vector<std::string> writeSeries(const GameSpec& plan, const SeriesSpec& series) {
  if (series.years < 1)
    throw std::runtime_error("a series has at least one year, not " + std::to_string(series.years));
  const long long last = static_cast<long long>(series.firstYear) + series.years - 1;
  if (series.firstYear < kFirstGameYear || last > kLastGameYear)
    throw std::runtime_error("the years " + std::to_string(series.firstYear) + " to " + std::to_string(last) +
                             " are not all game years (" + std::to_string(kFirstGameYear) + " to " +
                             std::to_string(kLastGameYear) + ")");
  Draws draws(plan.seed);
  Series game(plan, drawWorld(plan, draws), draws);
  std::optional<Fleets> fleets;
  if (plan.fleets >= 0) fleets.emplace(game.world(), plan.fleets, fleetSeed(plan.seed));
  const std::filesystem::path base(plan.outBase);
  const std::filesystem::path dir = base.has_parent_path() ? base.parent_path() : std::filesystem::path(".");
  const std::string name = base.filename().string();
  const uint32_t gameId = plan.seed * 2654435761u;

  const int lastYear = static_cast<int>(last);
  std::vector<std::string> folders;
  for (int year = series.firstYear; year <= lastYear; ++year) {
    if (year == series.firstYear) {
      game.firstYear(year);
    } else {
      game.nextYear(year);
      if (fleets) fleets->move(game.world());
    }
    const std::filesystem::path folder = dir / std::to_string(year);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
    writeMapFile(game.world(), (folder / (name + ".map")).string());
    if (!plan.raceData.empty())
      writeRaceDataFile(game.world(), plan.raceData, (folder / (name + ".CVD")).string());
    const std::vector<int>& reporting = game.world().reporting;
    if (series.oldStyle) {
      writeBytes(folder / (name + ".PLA"), game.report(reporting.front(), year, true));
      if (fleets)
        writeBytes(folder / (name + ".FLE"),
                   fleets->report(game.world(), reporting.front(), true, plan.scanRange));
    }
    for (int me : reporting) {
      if (!series.oldStyle) {
        writeBytes(folder / (name + ".P" + std::to_string(me)), game.report(me, year, false));
        if (fleets)
          writeBytes(folder / (name + ".F" + std::to_string(me)),
                     fleets->report(game.world(), me, false, plan.scanRange));
      }
      writeBytes(folder / (name + ".M" + std::to_string(me)), turnFileHeader(gameId, year, me));
    }
    folders.push_back(folder.string());
  }
  return folders;
}

}  // namespace corvane::gamegen
