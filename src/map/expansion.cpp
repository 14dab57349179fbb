#include <algorithm>
#include <cmath>

#include "analysis/scores.h"
#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

using model::roundHalfEven;

// The value of a planet to a growing empire: its minerals (germanium weighted most, then
// ironium) scaled by its hab value. Three bands: worthless (small, red to purple), fair
// (larger, orange to yellow) and good (largest, green to yellow).
void drawExpansion(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  canvas.setLineWidth(1);
  canvas.setPenMode(toolkit::PenMode::Copy);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double b = planets.num(k, model::Col::BoraMC);
    // Without a boranium concentration the planet counts as unknown.
    if (b == 0) {
      greyMarker(ctx, k);
      continue;
    }
    const double v = roundHalfEven(analysis::expansionWorth(planets, k));

    const ExpansionMark mark = expansionMark(v);
    canvas.setFillColour(mark.colour);
    disc(ctx, k, mark.radius, mark.colour);
  }
}

}  // namespace corvane::map
