#include <algorithm>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

// How old the information about each reported planet is: green this year, 10 steps of red
// per year, pure red from 26 years on.
void drawReportAge(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);
  canvas.setFillStyle(toolkit::FillStyle::Solid);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const double age = planets.num(k, model::Col::AgeYears);
    if (!(age > 0) && !planets.at(k, model::Col::AgeText).textEquals("Current")) continue;  // no report
    const toolkit::Colour colour = reportAgeColour(age);
    canvas.setFillColour(colour);
    disc(ctx, k, 60, colour);
  }
}

}  // namespace corvane::map
