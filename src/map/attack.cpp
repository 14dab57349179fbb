#include <algorithm>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

// How hard a populated planet is to take: red grows with the population, a starbase adds 50.
void drawAttack(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);
  canvas.setFillStyle(toolkit::FillStyle::Solid);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double population = planets.num(k, model::Col::Population);
    if (!(population > 0)) continue;
    const toolkit::Colour colour = attackColour(population, hasStarbase(planets, k));
    canvas.setFillColour(colour);
    disc(ctx, k, 50, colour);
  }
}

}  // namespace corvane::map
