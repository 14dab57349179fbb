// Which planet, and which fleets, lie under the pointer: the square tests shared by the map
// click and the hover readout.
#pragma once

#include <cstdint>
#include <vector>

#include "map/view_state.h"
#include "model/game.h"

namespace corvane::interaction {

// Half the side of the square, in canvas units, in which a planet counts as under the
// pointer: DrawScale x 10 + 10, rounded. The square grows with the zoom so that it always
// covers about ten light-years around the planet.
int hitTolerance(double drawScale);

// Every row whose planet lies in the square around the canvas point (x, y), in row order.
// The planet's canvas point is ((PosX - x0) x DrawScale, (PosY - y0) x DrawScale), each
// rounded; the bounds are inclusive. The view window is not consulted: a planet just
// outside the shown part is hit when it lies in the square.
std::vector<int> planetsAt(const model::Game& game, const map::ViewState& view, double x, double y);

// What a click with the selection tool selects. Every hit is selected in turn, so the last
// one (the highest row) wins; row 0 with (0, 0) when the click hits nothing, which hides
// the selection marker.
struct ClickSelection {
  int row = 0;
  int16_t selectedX = 0;  // PosX and PosY of the row, as the selection keeps them
  int16_t selectedY = 0;
  bool operator==(const ClickSelection&) const = default;
};
ClickSelection clickSelection(const model::Game& game, const map::ViewState& view, double x, double y);

// ---- fleets ----------------------------------------------------------------------------------

// A fleet's mark is a few pixels across whatever the zoom, so it counts as under the pointer
// within this many pixels of its position.
inline constexpr int kFleetHitPixels = 4;
// That distance in canvas units on a canvas `canvasPixels` wide (1 pixel a unit for none).
double fleetHitTolerance(int canvasPixels);

// The canvas point of a position in map coordinates (the fleet reports' X and Y).
struct MapPoint {
  double x = 0, y = 0;
};
MapPoint canvasPointOf(const model::Game& game, const map::ViewState& view, int32_t mapX, int32_t mapY);

// The fleets (indices into game.fleets, in table order) that stand at the map position
// (mapX, mapY): the fleets orbiting a planet stand at its position.
std::vector<size_t> fleetsAtPosition(const model::Game& game, int32_t mapX, int32_t mapY);

// The fleets under the canvas point (x, y): those at the position nearest to it among the
// positions within `tolerance` canvas units in either direction (ties to the fleet first in
// the table); none when no fleet stands that near. Fleets stacked at one point are listed
// together.
std::vector<size_t> fleetsAt(const model::Game& game, const map::ViewState& view, double x, double y,
                             double tolerance);

// What a click or the pointer at (x, y) points at among the fleets. A planet keeps its
// priority: when `planetRow` (the planet hit there, 0 for none) is a planet, the fleets at
// that planet's position; otherwise the fleets under the point.
std::vector<size_t> fleetsPointedAt(const model::Game& game, const map::ViewState& view, double x, double y,
                                    double tolerance, int planetRow);

}  // namespace corvane::interaction
