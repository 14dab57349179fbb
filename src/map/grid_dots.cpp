#include "map/grid_dots.h"

#include <cmath>

#include "model/numbers.h"

namespace corvane::map {

int gridDotWidth(const LayerContext& ctx, int fullViewExtra) {
  const double perUnit = ctx.canvas.twipsSize() / toolkit::kCanvasUnits;
  if (ctx.view.isFullWidth(ctx.game)) return model::toInt32(std::floor(perUnit) + fullViewExtra);
  // A zoom square whose width rounded to nothing is sized as one a light-year wide: it
  // shows no cell either way, and the division stays defined.
  int width = ctx.view.window.x1 - ctx.view.window.x0;
  if (width < 1) width = 1;
  const double zoom = std::floor(static_cast<double>(ctx.game.geometry.maxCoord) / width);
  return model::toInt32(std::floor(perUnit + 1) * zoom / 1.1);
}

int cellCoordinate(double lyPerCell, int n) { return model::toInt32(n * lyPerCell); }

}  // namespace corvane::map
