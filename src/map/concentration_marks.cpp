#include "map/concentration_marks.h"

#include <algorithm>

#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

void drawConcentrationMarks(const LayerContext& ctx, model::Col column, toolkit::Colour colour) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  canvas.setLineWidth(1);
  // No pen mode here: these discs merge over the hab discs when a hab layer set merge last.

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int k = 1; k <= count; ++k) {
    if (!inView(ctx, k)) continue;
    const model::Cell& mc = planets.at(k, column);
    const double r = mc.textEquals("Unknown") ? 0.0 : model::roundHalfEven(mc.numericValue());
    if (r == 0 && planets.at(k, model::Col::AgeText).length() == 0) {
      greyMarker(ctx, k);
      continue;
    }
    // A reported planet with concentration 0 gets a disc of radius 0: nothing shows.
    canvas.setFillColour(colour);
    disc(ctx, k, r, colour);
  }
}

}  // namespace corvane::map
