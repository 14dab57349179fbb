#include <algorithm>
#include <cmath>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

// The hab value after terraforming: grey where there is none, red discs for negative values,
// then green discs for positive ones, so the good planets lie on top.
void drawTerraformValue(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  canvas.setLineWidth(1);
  canvas.setPenMode(toolkit::PenMode::Copy);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k)
    if (inView(ctx, k) && planets.num(k, model::Col::TerraValue) == 0) greyMarker(ctx, k);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double v = planets.num(k, model::Col::TerraValue);
    if (!(v < 0)) continue;
    canvas.setFillColour(kTerraformBadColour);
    disc(ctx, k, model::roundHalfEven(std::fabs(v * 3.33)), kTerraformBadColour);
  }
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double v = planets.num(k, model::Col::TerraValue);
    if (!(v > 0)) continue;
    canvas.setFillColour(kTerraformGoodColour);
    disc(ctx, k, model::roundHalfEven(std::fabs(v * 1.5)), kTerraformGoodColour);
  }
}

}  // namespace corvane::map
