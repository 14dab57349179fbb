/*
 * Places fleets on the map and gathers those at one point into stacks. Game coordinates go through
 * storedPoint before they meet the view, whose window is in stored ones, while stacks keep game
 * coordinates. The radius and colour functions then turn a stack's ships and owner into its mark.
 */
#include "map/fleet_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::map {

namespace {

constexpr int kLargestStackDrawn = 400;
constexpr toolkit::Colour kUnknownOwner{160, 160, 160};

// At least 1, so a fleet of missing, zero or negative size still counts in its stack.
int shipsOf(const model::Fleet& f) { return std::max(1, f.ships.value_or(1)); }

}  // namespace

StoredPoint storedPoint(const model::Game& game, double gameX, double gameY) {
  return {gameX - 1000, game.geometry.maxCoord - gameY};
}

bool inView(const ViewState& view, StoredPoint p) {
  const model::ViewWindow& w = view.window;
  return w.x0 < p.x && p.x < w.x1 && w.y0 < p.y && p.y < w.y1;
}

FleetStacks stackFleets(const model::FleetTable& fleets) {
  FleetStacks out;
  // Sorted on small keys holding all the stacks need: a fleet row is large, and a sort
  // reaching into the rows spends its time waiting for memory.
  struct Key {
    int32_t y, x, fleet;
    int16_t owner, ships;
  };
  std::vector<Key> keys(fleets.size());
  for (size_t i = 0; i < fleets.size(); ++i) {
    const model::Fleet& f = fleets[i];
    // An owner out of range becomes 0, which keeps the index into shipsBy valid.
    const int owner = f.ownerNo >= 1 && f.ownerNo <= model::kMaxPlayers ? f.ownerNo : 0;
    keys[i] = {f.y, f.x, static_cast<int32_t>(i), static_cast<int16_t>(owner),
               static_cast<int16_t>(std::min(shipsOf(f), kLargestStackDrawn))};
  }
  // The fleet index settles ties, as std::sort alone would not keep table order.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : a.fleet < b.fleet;
  });
  out.order.resize(keys.size());
  std::array<int, model::kMaxPlayers + 1> shipsBy{};
  for (size_t i = 0; i < keys.size();) {
    FleetStack s;
    s.first = static_cast<int>(i);
    s.x = keys[i].x;
    s.y = keys[i].y;
    shipsBy.fill(0);
    // Equal points are adjacent after the sort, so one run is one stack.
    for (; i < keys.size() && keys[i].x == s.x && keys[i].y == s.y; ++i) {
      out.order[i] = keys[i].fleet;
      s.ships += keys[i].ships;
      shipsBy[static_cast<size_t>(keys[i].owner)] += keys[i].ships;
    }
    s.count = static_cast<int>(i) - s.first;
    // Known owners first: a stack is told by the races that are there for sure.
    for (int p = 1; p <= model::kMaxPlayers; ++p)
      if (shipsBy[static_cast<size_t>(p)] > (s.owner ? shipsBy[static_cast<size_t>(s.owner)] : 0)) s.owner = p;
    out.stacks.push_back(s);
  }
  return out;
}

// One ship gives 45, 100 give 90, and 400 or more give 140.
double stackMarkRadius(int ships) {
  return 40.0 + 5.0 * std::sqrt(static_cast<double>(std::clamp(ships, 1, kLargestStackDrawn)));
}

toolkit::Colour fleetColour(const model::Game& game, int owner) {
  if (owner < 1 || owner > model::kMaxPlayers) return kUnknownOwner;
  return playerColour(game, owner);
}

}  // namespace corvane::map
