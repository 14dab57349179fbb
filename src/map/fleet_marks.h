// What the fleet overlays share: where a fleet stands on the canvas, the fleets stacked at
// one point, and the size of a stack's mark.
#pragma once

#include <cstdint>
#include <vector>

#include "map/map_context.h"
#include "map/planet_marks.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// A point in the game's coordinates (as the fleet reports give it) in the stored ones the
// view and the planet table use: X - 1000, MaxCoord - Y.
struct StoredPoint {
  double x = 0, y = 0;
};
StoredPoint storedPoint(const model::Game& game, double gameX, double gameY);

// Strictly inside the view, as a planet must be to be drawn.
bool inView(const ViewState& view, StoredPoint p);

// The fleets at one point of the map: game.fleets[order[first .. first + count)].
struct FleetStack {
  int first = 0, count = 0;
  int32_t x = 0, y = 0;  // the point, in the game's coordinates
  int ships = 0;  // of all its fleets, a fleet of unknown size counted as one ship, one of more than 400 as 400
  int owner = 0;  // the player with the most ships there (the lower on a tie); 0: unknown
};

struct FleetStacks {
  std::vector<int> order;  // fleet indices by point (the game's y, then x), each point's in table order
  std::vector<FleetStack> stacks;
};

// Every fleet of the game, stacked by point.
FleetStacks stackFleets(const model::FleetTable& fleets);

// A stack's ring grows with the square root of its ships (so the disc it rings with the
// ships), up to 400 ships; canvas units at marker scale 1. The smallest stands just outside
// an owned planet's disc and its black halo.
double stackMarkRadius(int ships);

// The colour of a fleet's owner; grey where the owner could not be told.
toolkit::Colour fleetColour(const model::Game& game, int owner);

}  // namespace corvane::map
