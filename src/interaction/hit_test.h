// Which planet lies under the pointer: the square test shared by the map click and the
// hover readout.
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

}  // namespace corvane::interaction
