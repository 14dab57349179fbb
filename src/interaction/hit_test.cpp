#include "interaction/hit_test.h"

#include <algorithm>

#include "model/numbers.h"

namespace corvane::interaction {

using model::Col;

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

}  // namespace corvane::interaction
