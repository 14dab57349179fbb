#include "map/layers.h"

#include <algorithm>

#include "map/planet_marks.h"

namespace corvane::map {

// Every planet of the map as a white dot on a black ring. The ring blanks the layers drawn
// before it (territory, scanning, stargates) around each planet; the planet overlays that
// follow paint over the dots. No report column is consulted: unexplored planets show too.
void drawPlanets(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setFillStyle(toolkit::FillStyle::Solid);

  const int k = markerScale(ctx.game, ctx.view);
  canvas.setLineWidth(zoomedIn(ctx.game, ctx.view) ? k : 1);

  constexpr toolkit::Colour kBlack{0, 0, 0};
  constexpr toolkit::Colour kWhite{255, 255, 255};
  const double ring = 20.0 * k;
  const double dot = 10.0 * k;
  const int count = planetRows(ctx);
  for (int p = 1; p <= count; ++p) {
    if (!inView(ctx, p)) continue;
    canvas.setFillColour(kBlack);
    disc(ctx, p, ring, kBlack);
    canvas.setFillColour(kWhite);
    disc(ctx, p, dot, kWhite);
  }
}

}  // namespace corvane::map
