/*
 * Places and sizes planet marks for the layers. Positions go from the planet table through the
 * view window and draw scale to the canvas; the marker scale and font size depend only on how the
 * window's width compares with the universe.
 */
#include "map/planet_marks.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"

namespace corvane::map {

using model::Col;
using model::Game;

int planetRows(const LayerContext& ctx) { return ctx.game.planetRows(); }

bool inView(const LayerContext& ctx, int planet) {
  const double x = ctx.game.planets.num(planet, Col::PosX);
  const double y = ctx.game.planets.num(planet, Col::PosY);
  const model::ViewWindow& w = ctx.view.window;
  return w.x0 < x && x < w.x1 && w.y0 < y && y < w.y1;
}

CanvasPoint toCanvas(const ViewState& view, double x, double y) {
  const double cx = (x - view.window.x0) * view.drawScale;
  const double cy = (y - view.window.y0) * view.drawScale;
  return {static_cast<float>(cx), static_cast<float>(cy)};
}

CanvasPoint canvasPosition(const LayerContext& ctx, int planet) {
  return toCanvas(ctx.view, ctx.game.planets.num(planet, Col::PosX), ctx.game.planets.num(planet, Col::PosY));
}

bool zoomedIn(const Game& game, const ViewState& view) {
  return view.window.x1 - view.window.x0 < game.geometry.maxCoord;
}

// Half-even rounding counts: with a universe of 2000 and a width of 400, 5 / 2 = 2.5 gives 2. The
// early return also keeps a zero width out of the division.
int markerScale(const Game& game, const ViewState& view) {
  const int w = view.window.x1 - view.window.x0;
  if (w <= 0 || w >= game.geometry.maxCoord) return 1;
  const int k =
      static_cast<int>(model::roundHalfEven(std::floor(static_cast<double>(game.geometry.maxCoord) / w) / 2));
  return k < 1 ? 1 : k;
}

double planetNameFontSize(const Game& game, const ViewState& view) {
  return 6 + model::roundHalfEven(markerScale(game, view) / 2.0);
}

// The fill is whatever the caller last set on the canvas; the colour passed here does not set it.
void disc(const LayerContext& ctx, int planet, double radius, toolkit::Colour colour) {
  CanvasPoint p = canvasPosition(ctx, planet);
  ctx.canvas.circle(p.x, p.y, static_cast<float>(radius), colour);
}

void greyMarker(const LayerContext& ctx, int planet) {
  ctx.canvas.setFillColour(kNoDataGrey);
  disc(ctx, planet, 30, kNoDataGrey);
}

// Numbers outside 1..kMaxPlayers give black and never reach the colour table.
toolkit::Colour playerColour(const Game& game, int player) {
  if (player < 1 || player > model::kMaxPlayers) return {0, 0, 0};
  model::Rgb c = game.colours.of(player);
  return {c.red, c.green, c.blue};
}

}  // namespace corvane::map
