/*
 * Makes up a game's fleets from seeded draws, moves them year by year and writes what one player
 * reads of them as tab-separated text. The constructor files the planets by map square, then sets
 * each fleet at or close to an owned planet and gives it a destination; later choices and the
 * scanner distances search the same squares. Those squares hold map indices, so every call needs
 * the world the fleets were built from, its planets in the same order and places. All draws come
 * from one sequence, so adding, dropping or reordering one changes what follows it. Reports draw
 * nothing and can be written in any order within a year.
 */
#include "gamegen/fleet_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::gamegen::detail {

namespace {

// The ship kinds a fleet report counts, in its order (Mining .. Bomber).
enum Kind { kMining, kSweep, kLaying, kTerra, kUnarmed, kScout, kWarship, kUtility, kBomber, kKinds };

// Decides what the constructor loads: minerals are drawn per ship, colonists once for the whole
// fleet.
enum class Cargo { None, Minerals, Colonists };

struct Design {
  const char* name;
  Kind kind;
  int mass;  // kT a ship
  int fuel;  // mg a ship can hold
  int cloak, scan, pen;
  const char* task;
  Cargo cargo;
  // The slowest fleet is drawn at warp 4, so maxWarp must not be lower.
  int maxShips, maxWarp;
  int weight;  // how often a race builds it
};

// The order counts twice: GenFleet::design is an index into this table, and the weighted draw
// walks it from the top. The weights add up to 21, so a weight of 3 means 3 fleets in 21 on
// average.
constexpr std::array<Design, 12> kDesigns = {{
    {"Long Range Scout", kScout, 25, 300, 0, 150, 0, "None", Cargo::None, 1, 9, 3},
    {"Armed Probe", kWarship, 60, 200, 0, 50, 0, "Patrol", Cargo::None, 3, 8, 2},
    {"Destroyer", kWarship, 140, 500, 0, 80, 0, "Patrol", Cargo::None, 6, 8, 3},
    {"Battle Cruiser", kWarship, 420, 900, 20, 100, 50, "None", Cargo::None, 8, 7, 1},
    {"Bomber Wing", kBomber, 300, 700, 0, 0, 0, "None", Cargo::None, 6, 7, 2},
    {"Colony Ship", kUnarmed, 120, 200, 0, 0, 0, "Colonize", Cargo::Colonists, 1, 6, 2},
    {"Large Freighter", kUnarmed, 200, 1200, 0, 0, 0, "Transport", Cargo::Minerals, 4, 7, 3},
    {"Mine Layer", kLaying, 150, 600, 0, 0, 0, "Lay Mines", Cargo::None, 2, 6, 1},
    {"Minesweeper", kSweep, 180, 600, 0, 0, 0, "None", Cargo::None, 2, 7, 1},
    {"Remote Miner", kMining, 250, 400, 0, 0, 0, "Remote Mine", Cargo::None, 3, 5, 1},
    {"Terraformer", kTerra, 160, 300, 0, 0, 0, "None", Cargo::None, 1, 6, 1},
    {"Fuel Transport", kUtility, 100, 2000, 0, 0, 0, "None", Cargo::None, 2, 8, 1},
}};

bool armed(const Design& d) { return d.kind == kWarship || d.kind == kBomber; }

// The side of the squares the planets are filed by, ly.
constexpr double kSquare = 100;

// Armed fleets strike at the nearest foreign planet this near; the others go about the
// planets around them.
constexpr double kStrikeRange = 400;
constexpr double kTravelRange = 250;

// The columns stand in the order of report's field indices, with the nine kind columns from index
// 20 on in the order of Kind. A column moved here has to move there too.
const char* const kNewHeader =
    "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel\tOwner\tETA\t"
    "Warp\tMass\tCloak\tScan\tPen\tTask\tMining\tSweep\tLaying\tTerra\tUnarmed\tScout\tWarship\tUtility\tBomber\t";
const char* const kOldHeader =
    "Fleet Name\tX\tY\tPlanet\tDestination\tBattle Plan\tShip Cnt\tIron\tBora\tGerm\tCol\tFuel";

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int whole(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The name the game gives a race's fleets: its singular ("Humanoid Scout #3" of the
// Humanoids).
std::string singular(const std::string& race) {
  // Drops one final "s" and leaves other names alone; the length test keeps a name that is just
  // "s" from becoming empty.
  return race.size() > 1 && race.back() == 's' ? race.substr(0, race.size() - 1) : race;
}

}  // namespace

// Looks only through the squares that the box of side 2 * range around the point touches, then
// measures each planet in them.
template <typename F>
void Fleets::near(const World& world, double x, double y, double range, F&& visit) const {
  // Clamping sends a box that reaches over the map's edge to the outermost squares, so the indices
  // stay valid and no planet is missed.
  auto square = [](double v, double from, int count) {
    return std::clamp(static_cast<int>(std::floor((v - from) / kSquare)), 0, count - 1);
  };
  const int c0 = square(x - range, left_, columns_), c1 = square(x + range, left_, columns_);
  const int r0 = square(y - range, top_, rows_), r1 = square(y + range, top_, rows_);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (int i : squares_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)]) {
        const MapPlanet& p = world.map[static_cast<size_t>(i)];
        const double dx = p.x - x, dy = p.y - y;
        // Far ones are passed over before the exact distance, with room for its rounding.
        if (dx * dx + dy * dy > range * range * 1.001 + 1) continue;
        const double d = std::hypot(dx, dy);
        // At range 400 the rough test lets squared distances up to 160161 through, about 400.2 ly;
        // this one settles them, the range itself included.
        if (d <= range) visit(i, d);
      }
}

Fleets::Fleets(const World& world, int count, uint32_t seed) : draws_(seed) {
  const int players = static_cast<int>(world.homes.size());
  std::vector<int> owned;
  // Indexed by owner from 1; slot 0 stays empty.
  std::vector<std::vector<int>> own(static_cast<size_t>(players) + 1);
  for (size_t i = 0; i < world.truth.size(); ++i) {
    const int o = world.truth[i].owner;
    if (o < 1 || o > players) continue;
    owned.push_back(static_cast<int>(i));
    own[static_cast<size_t>(o)].push_back(static_cast<int>(i));
  }
  // Without an owned planet there are no fleets, so the squares can stay unfilled: near is only
  // called for a fleet.
  if (owned.empty()) return;
  // With 4 races, 30 owned planets give max(15, 8) = 15 fleets, and 10 give max(5, 8) = 8.
  if (count <= 0) count = std::max(static_cast<int>(owned.size()) / 2, 2 * players);
  int weights = 0;
  for (const Design& d : kDesigns) weights += d.weight;
  double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;
  for (const MapPlanet& p : world.map) {
    left = std::min<double>(left, p.x);
    right = std::max<double>(right, p.x);
    top = std::min<double>(top, p.y);
    bottom = std::max<double>(bottom, p.y);
  }
  left_ = left;
  top_ = top;
  // The extra column takes the planet on the right edge: a map 1000 ly wide has planets in columns
  // 0 to 10, so 11 columns. The rows work the same way.
  columns_ = static_cast<int>((right - left) / kSquare) + 1;
  rows_ = static_cast<int>((bottom - top) / kSquare) + 1;
  squares_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), {});
  for (size_t i = 0; i < world.map.size(); ++i) {
    const int c = static_cast<int>((world.map[i].x - left) / kSquare),
              r = static_cast<int>((world.map[i].y - top) / kSquare);
    squares_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)].push_back(
        static_cast<int>(i));
  }
  std::vector<int> next(static_cast<size_t>(players) + 1, 1);
  fleets_.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Two fleets for every race first, the rest where the planets are.
    int home;
    // With 4 races, k from 0 to 7 gives the owners 1, 2, 3, 4, 1, 2, 3, 4. A race without planets
    // passes its turn to the general draw, so the total still comes out as `count`.
    if (k < 2 * players && !own[static_cast<size_t>(k % players + 1)].empty()) {
      const std::vector<int>& mine = own[static_cast<size_t>(k % players + 1)];
      home = mine[static_cast<size_t>(draws_.pick(0, static_cast<int>(mine.size()) - 1))];
    } else {
      // Every owned planet is equally likely, which is what makes a race's share follow its number
      // of planets.
      home = owned[static_cast<size_t>(draws_.pick(0, static_cast<int>(owned.size()) - 1))];
    }
    GenFleet f;
    f.owner = world.truth[static_cast<size_t>(home)].owner;
    f.number = next[static_cast<size_t>(f.owner)]++;
    int w = draws_.pick(0, weights - 1);
    // Takes off each design's weight until the draw falls inside one: 6 less 3 (scout) less 2
    // (probe) leaves 1, below the destroyer's 3. The draw is below the sum of the weights, so the
    // walk ends within the table.
    while (w >= kDesigns[static_cast<size_t>(f.design)].weight)
      w -= kDesigns[static_cast<size_t>(f.design++)].weight;
    const Design& d = kDesigns[static_cast<size_t>(f.design)];
    f.ships = draws_.pick(1, d.maxShips);
    f.warp = draws_.pick(4, d.maxWarp);
    const MapPlanet& at = world.map[static_cast<size_t>(home)];
    if (draws_.chance(0.6)) {
      f.x = at.x;
      f.y = at.y;
      f.planet = home;
    } else {
      // Up to 60 ly off on each axis, kept inside the map. The fleet counts as in deep space even
      // if both offsets come out as 0.
      f.x = std::clamp<double>(at.x + draws_.pick(-60, 60), left, right);
      f.y = std::clamp<double>(at.y + draws_.pick(-60, 60), top, bottom);
    }
    if (d.cargo == Cargo::Minerals) {
      f.iron = draws_.pick(0, 300) * f.ships;
      f.bora = draws_.pick(0, 300) * f.ships;
      f.germ = draws_.pick(0, 300) * f.ships;
    } else if (d.cargo == Cargo::Colonists) {
      f.colonists = draws_.pick(10, 25) * 100;
    }
    // Each ship holds between a quarter and all of its design's fuel; one draw serves the whole
    // fleet.
    f.fuel = draws_.pick(d.fuel / 4, d.fuel) * f.ships;
    // Comes last because the choice reads the fleet's owner, design, position and planet.
    chooseDestination(world, f);
    fleets_.push_back(f);
  }
}

void Fleets::chooseDestination(const World& world, GenFleet& f) {
  // Cleared first, so each way out that finds nothing leaves the fleet waiting.
  f.dest = -1;
  if (draws_.chance(0.3)) return;  // waits for orders
  const Design& d = kDesigns[static_cast<size_t>(f.design)];
  // Unarmed fleets skip this draw altogether. An armed one that finds no target goes on to the
  // ordinary choice below.
  if (armed(d) && draws_.chance(0.6)) {
    // The nearest foreign planet; of equally near ones, the last on the map.
    int best = -1;
    double bestD = 0;
    near(world, f.x, f.y, kStrikeRange, [&](int i, double dist) {
      const int o = world.truth[static_cast<size_t>(i)].owner;
      if (o == 0 || o == f.owner) return;
      // The tie goes by map index because near visits in the order of the squares; otherwise a
      // change of kSquare could change the target.
      if (best < 0 || dist < bestD || (dist == bestD && i > best)) best = i, bestD = dist;
    });
    if (best >= 0) {
      f.dest = best;
      return;
    }
  }
  std::vector<int> around;
  near(world, f.x, f.y, kTravelRange, [&](int i, double) {
    // The planet it orbits is no destination; in deep space f.planet is -1 and rules nothing out.
    if (i != f.planet) around.push_back(i);
  });
  std::sort(around.begin(), around.end());  // in the map's order
  if (!around.empty()) f.dest = around[static_cast<size_t>(draws_.pick(0, static_cast<int>(around.size()) - 1))];
}

void Fleets::move(const World& world) {
  // The new year makes the next report work out its scanner distances again.
  ++year_;
  for (GenFleet& f : fleets_) {
    if (f.dest < 0) {
      // A fleet that picks a destination here sets out next year.
      if (draws_.chance(0.4)) chooseDestination(world, f);
      continue;
    }
    const MapPlanet& to = world.map[static_cast<size_t>(f.dest)];
    const double speed = f.warp * f.warp;
    const double dist = std::hypot(to.x - f.x, to.y - f.y);
    const Design& d = kDesigns[static_cast<size_t>(f.design)];
    f.fuel = std::max(0, f.fuel - draws_.pick(0, d.fuel / 10) * f.ships);
    // Landing on the planet exactly avoids overshooting it, and a distance of 0 ends here too, so
    // the division below never has a zero divisor.
    if (dist <= speed) {
      f.x = to.x;
      f.y = to.y;
      // Set before the next choice, which leaves out the planet the fleet orbits.
      f.planet = f.dest;
      f.dest = -1;
      if (draws_.chance(0.5)) chooseDestination(world, f);
    } else {
      // Both axes cover the same share of the way: at warp 6, a planet 60 and 80 ly off is 100 ly
      // away, so the fleet moves 21.6 and 28.8 ly.
      f.x += (to.x - f.x) * speed / dist;
      f.y += (to.y - f.y) * speed / dist;
      f.planet = -1;
    }
  }
}

std::string Fleets::report(const World& world, int me, bool oldStyle, int scanRange) const {
  const auto& names = raceNames();
  // Distances are kept per year and range, so the planets' owners must be settled before a year's
  // first report: a later change would go unnoticed until the next move.
  if (seenYear_ != year_ || seenRange_ != scanRange) {
    nearest_.assign(fleets_.size(), {});
    for (size_t k = 0; k < fleets_.size(); ++k) {
      // Stands for no planet in range; being above any scanner range, it drops the fleet in the
      // test further down.
      nearest_[k].fill(1e18);
      near(world, fleets_[k].x, fleets_[k].y, scanRange, [&](int i, double dist) {
        // Slot 0 gathers the unowned planets, so each owner number can serve as an index as it is.
        double& n = nearest_[k][static_cast<size_t>(world.truth[static_cast<size_t>(i)].owner)];
        n = std::min(n, dist);
      });
    }
    seenYear_ = year_;
    seenRange_ = scanRange;
  }
  const size_t fields = oldStyle ? 12 : 29;
  std::string text = std::string(oldStyle ? kOldHeader : kNewHeader) + "\r\n";
  text.reserve(fleets_.size() * 40);
  std::array<std::string, 29> f;
  for (size_t k = 0; k < fleets_.size(); ++k) {
    const GenFleet& fleet = fleets_[k];
    const bool own = fleet.owner == me;
    // The nearest of the player's planets, within its scanners' range.
    const double nearest = own ? 1e18 : nearest_[k][static_cast<size_t>(me)];
    if (!own && nearest > scanRange) continue;
    const Design& d = kDesigns[static_cast<size_t>(fleet.design)];
    const std::string& race = names[static_cast<size_t>(fleet.owner) - 1];
    // The array is reused from fleet to fleet, and fields that scanners do not tell must not keep
    // the last fleet's text.
    for (std::string& s : f) s.clear();
    // The game names a fleet it shows by the race's singular; a player's own new-style
    // report names its own fleets plainly.
    f[0] =
        (own && !oldStyle ? std::string() : singular(race) + " ") + d.name + " #" + std::to_string(fleet.number);
    f[1] = std::to_string(whole(fleet.x));
    f[2] = std::to_string(whole(fleet.y));
    if (fleet.planet >= 0) f[3] = world.map[static_cast<size_t>(fleet.planet)].name;
    // Scanners tell where a foreign fleet is bound only near at hand.
    if (own || nearest <= scanRange / 2.0)
      f[4] = fleet.dest >= 0 ? world.map[static_cast<size_t>(fleet.dest)].name : "-- ";
    f[6] = std::to_string(fleet.ships);
    if (own) {
      f[5] = "Default";
      f[7] = std::to_string(fleet.iron);
      f[8] = std::to_string(fleet.bora);
      f[9] = std::to_string(fleet.germ);
      f[10] = std::to_string(fleet.colonists);
      f[11] = std::to_string(fleet.fuel);
    }
    if (!oldStyle) {
      f[12] = race;
      f[14] = std::to_string(fleet.warp);
      // Cargo counts for foreign fleets too, though their cargo columns stay empty. A hundred
      // colonists weigh 1 kT: a colony ship with 2000 of them comes to 120 + 20 = 140.
      f[15] =
          std::to_string(fleet.ships * d.mass + (fleet.iron + fleet.bora + fleet.germ + fleet.colonists / 100));
      if (own) {
        if (fleet.dest >= 0) {
          const MapPlanet& to = world.map[static_cast<size_t>(fleet.dest)];
          const double dist = std::hypot(to.x - fleet.x, to.y - fleet.y);
          // Whole years at warp squared, as move travels: 100 ly at warp 6 is 100 / 36, so "3y". A
          // fleet already at its destination's position shows "1y".
          f[13] = std::to_string(std::max(1, static_cast<int>(std::ceil(dist / (fleet.warp * fleet.warp))))) + "y";
        }
        f[16] = std::to_string(d.cloak) + "%";
        f[17] = std::to_string(d.scan);
        f[18] = std::to_string(d.pen);
        f[19] = d.task;
      }
      // A fleet has one design, so one kind column holds its ships and the others "0".
      for (int k = 0; k < kKinds; ++k)
        f[static_cast<size_t>(20 + k)] = k == d.kind ? std::to_string(fleet.ships) : "0";
    }
    for (size_t k = 0; k < fields; ++k) {
      text += f[k];
      // Gives each line as many tabs as its header, 11 in the old style and 29 in the new.
      if (!oldStyle || k + 1 < fields) text += '\t';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace corvane::gamegen::detail
