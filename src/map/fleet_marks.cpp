#include "map/fleet_marks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane::map {

namespace {

constexpr int kLargestStackDrawn = 400;
constexpr toolkit::Colour kUnknownOwner{160, 160, 160};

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
  out.order.resize(fleets.size());
  for (size_t i = 0; i < fleets.size(); ++i) out.order[i] = static_cast<int>(i);
  std::stable_sort(out.order.begin(), out.order.end(), [&](int a, int b) {
    const model::Fleet& fa = fleets[static_cast<size_t>(a)];
    const model::Fleet& fb = fleets[static_cast<size_t>(b)];
    return fa.y != fb.y ? fa.y < fb.y : fa.x < fb.x;
  });
  std::array<int, model::kMaxPlayers + 1> shipsBy{};
  for (size_t i = 0; i < out.order.size();) {
    const model::Fleet& first = fleets[static_cast<size_t>(out.order[i])];
    FleetStack s;
    s.first = static_cast<int>(i);
    s.x = first.x;
    s.y = first.y;
    shipsBy.fill(0);
    for (; i < out.order.size(); ++i) {
      const model::Fleet& f = fleets[static_cast<size_t>(out.order[i])];
      if (f.x != s.x || f.y != s.y) break;
      const int ships = shipsOf(f);
      s.ships += ships;
      const int owner = f.ownerNo >= 1 && f.ownerNo <= model::kMaxPlayers ? f.ownerNo : 0;
      shipsBy[static_cast<size_t>(owner)] += ships;
    }
    s.count = static_cast<int>(i) - s.first;
    // Known owners first: a stack is told by the races that are there for sure.
    for (int p = 1; p <= model::kMaxPlayers; ++p)
      if (shipsBy[static_cast<size_t>(p)] > (s.owner ? shipsBy[static_cast<size_t>(s.owner)] : 0)) s.owner = p;
    out.stacks.push_back(s);
  }
  return out;
}

double stackMarkRadius(int ships) {
  return 20.0 + 5.0 * std::sqrt(static_cast<double>(std::clamp(ships, 1, kLargestStackDrawn)));
}

toolkit::Colour fleetColour(const model::Game& game, int owner) {
  if (owner < 1 || owner > model::kMaxPlayers) return kUnknownOwner;
  return playerColour(game, owner);
}

}  // namespace corvane::map
