#include <algorithm>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {
// Population per step of red. Kept as this exact value: 1,000,000 people come out just
// below 205.
constexpr double kPeoplePerRedStep = 4878.0488;
}  // namespace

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
    double red = model::floorValue(population / kPeoplePerRedStep);
    if (hasStarbase(planets, k)) red = red + 50;
    if (red > 255) red = 255;
    const toolkit::Colour colour = greenToRed(red);
    canvas.setFillColour(colour);
    disc(ctx, k, 50, colour);
  }
}

}  // namespace corvane::map
