/*
 * Finds planets and fleets near a canvas point by comparing the offset on each axis with a
 * tolerance. Planets are tested in stored coordinates, while fleets carry map coordinates that
 * canvasPointOf converts first. A planet row found by the click or hover test can be passed to
 * fleetsPointedAt, which then matches fleets by exact position; without one it looks for the
 * nearest fleet. Neither the game nor the view is changed here.
 */
#include "interaction/hit_test.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"
#include "toolkit/canvas.h"

namespace corvane::interaction {

using model::Col;
using model::Game;

// Scale 1 gives 20 canvas units, which is 20 light-years; scale 4 gives 50, which is 12.5. The
// fixed 10 counts most when zoomed out.
int hitTolerance(double drawScale) { return static_cast<int>(model::roundHalfEven(drawScale * 10 + 10)); }

std::vector<int> planetsAt(const model::Game& game, const map::ViewState& view, double x, double y) {
  std::vector<int> hits;
  const double tol = hitTolerance(view.drawScale);
  const int rows = game.planetRows();
  for (int row = 1; row <= rows; ++row) {
    const double px = model::roundHalfEven((game.planets.num(row, Col::PosX) - view.window.x0) * view.drawScale);
    const double py = model::roundHalfEven((game.planets.num(row, Col::PosY) - view.window.y0) * view.drawScale);
    if (px - tol <= x && x <= px + tol && py - tol <= y && y <= py + tol) hits.push_back(row);
  }
  return hits;
}

ClickSelection clickSelection(const model::Game& game, const map::ViewState& view, double x, double y) {
  ClickSelection sel;
  for (int row : planetsAt(game, view, x, y)) {
    sel.row = row;
    sel.selectedX = model::toInt16(game.planets.num(row, Col::PosX));
    sel.selectedY = model::toInt16(game.planets.num(row, Col::PosY));
  }
  return sel;
}

double fleetHitTolerance(int canvasPixels) {
  // For a width below 1 the unit counts cancel, which leaves 4 units and avoids a division by
  // zero.
  return kFleetHitPixels * toolkit::kCanvasUnits / (canvasPixels >= 1 ? canvasPixels : toolkit::kCanvasUnits);
}

// With x0 = 100 and scale 2, a fleet at map X 1250 has stored X 250 and lands at canvas x 300.
MapPoint canvasPointOf(const Game& game, const map::ViewState& view, int32_t mapX, int32_t mapY) {
  // Stored coordinates as the planet table keeps them: X from 1000, Y turned over.
  const double storedX = mapX - 1000.0;
  const double storedY = game.geometry.maxCoord - static_cast<double>(mapY);
  return {(storedX - view.window.x0) * view.drawScale, (storedY - view.window.y0) * view.drawScale};
}

std::vector<size_t> fleetsAtPosition(const Game& game, int32_t mapX, int32_t mapY) {
  std::vector<size_t> at;
  for (size_t i = 0; i < game.fleets.size(); ++i)
    if (game.fleets[i].x == mapX && game.fleets[i].y == mapY) at.push_back(i);
  return at;
}

std::vector<size_t> fleetsAt(const Game& game, const map::ViewState& view, double x, double y, double tolerance) {
  const model::Fleet* nearest = nullptr;
  double best = 0;
  for (const model::Fleet& f : game.fleets) {
    const MapPoint p = canvasPointOf(game, view, f.x, f.y);
    const double dx = p.x - x, dy = p.y - y;
    if (std::abs(dx) > tolerance || std::abs(dy) > tolerance) continue;
    const double d = dx * dx + dy * dy;
    // The strict comparison keeps the earlier fleet on a tie. Squared distances sort like
    // distances, so no root is needed.
    if (!nearest || d < best) {
      nearest = &f;
      best = d;
    }
  }
  if (!nearest) return {};
  // A second pass gathers the whole stack, since the search above kept just one fleet of it.
  return fleetsAtPosition(game, nearest->x, nearest->y);
}

std::vector<size_t> fleetsPointedAt(const Game& game, const map::ViewState& view, double x, double y,
                                    double tolerance, int planetRow) {
  if (planetRow >= 1 && planetRow <= game.planets.rowCount()) {
    // Undoes the shift in canvasPointOf: a planet stored at PosX 250 is matched with fleets at map
    // X 1250.
    const double px = game.planets.num(planetRow, Col::PosX) + 1000;
    const double py = game.geometry.maxCoord - game.planets.num(planetRow, Col::PosY);
    return fleetsAtPosition(game, model::toInt32(px), model::toInt32(py));
  }
  return fleetsAt(game, view, x, y, tolerance);
}

}  // namespace corvane::interaction
