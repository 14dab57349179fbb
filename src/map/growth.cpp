#include <algorithm>
#include <cmath>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

using model::Col;

// How full each of the user's own planets is against the population it can hold: green when
// nearly empty, red when full. Planets of negative hab value are drawn in purple to blue.
void drawGrowth(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);
  canvas.setFillStyle(toolkit::FillStyle::Solid);

  const model::PlanetTable& planets = ctx.game.planets;
  const double myRace = ctx.game.myRace;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double population = planets.num(k, Col::Population);
    if (!(population > 0)) continue;
    if (!(planets.num(k, Col::Resources) > 0)) continue;
    if (planets.num(k, Col::OwnerNo) != myRace) continue;

    const double h = planets.num(k, Col::Hab);
    // A planet of hab 0..5 % still holds what a 5 % planet holds.
    double capacity = (h > 5 || h < 0) ? h / 100 * 1000000 : 5.0 / 100 * 1000000;
    // A habitable planet with a starbase, ironium being mined and fewer than 10 mines is
    // measured against a fixed 3,000,000.
    if (h > 0 && hasStarbase(planets, k) && planets.num(k, Col::IronMR) > 0 && planets.num(k, Col::Mines) < 10)
      capacity = 3000000;
    const double fill = population / capacity;
    // Below 0 only with a negative hab value.
    const toolkit::Colour colour = growthColour(model::floorValue(fill * 100), h);
    canvas.setFillColour(colour);
    disc(ctx, k, 50, colour);
  }
}

}  // namespace corvane::map
