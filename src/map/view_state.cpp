/*
 * Derives the map's window and drawing scale together, from the whole universe or a zoomed window.
 */
#include "map/view_state.h"

namespace corvane::map {

ViewState ViewState::forGame(const model::Game& game) {
  ViewState v;
  v.setFullView(game);
  return v;
}

void ViewState::setFullView(const model::Game& game) {
  window = model::ViewWindow{0, game.geometry.maxCoord, 0, game.geometry.maxCoord};
  const double width = game.geometry.maxCoord - 1000;
  // A maxCoord of 3000 gives 10000 / 2000 = 5; at 1000 or below the scale falls back to 1.
  drawScale = width > 0 ? 10000 / width : 1;
}

void ViewState::setWindow(const model::ViewWindow& zoomed) {
  window = zoomed;
  drawScale = 10000.0 / (zoomed.x1 - zoomed.x0);
}

}  // namespace corvane::map
