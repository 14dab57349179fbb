#include <algorithm>

#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

constexpr toolkit::Colour kBlack{0, 0, 0};
constexpr toolkit::Colour kStarbaseRing{255, 255, 0};

// The owner's player number; 0 while the planet is unowned or its owner unknown.
int ownerOf(const model::PlanetTable& planets, int planet) {
  const double owner = planets.num(planet, model::Col::OwnerNo);
  return owner > 0 ? model::toInt32(owner) : 0;
}

}  // namespace

// Every owned planet as a disc in its owner's colour on a black halo, with a yellow ring
// where a starbase orbits. The halos all go down first so that no neighbour's halo covers
// another planet's disc.
void drawOwnedPlanets(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);

  const int k = markerScale(ctx.game, ctx.view);
  // Outlines thicken only at half the rate the marks grow.
  canvas.setLineWidth(zoomedIn(ctx.game, ctx.view) && k >= 2 ? model::toInt32(k / 2.0) : 1);

  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setFillColour(kBlack);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int p = 1; p <= count; ++p) {
    if (ownerOf(planets, p) == 0 || !inView(ctx, p)) continue;
    disc(ctx, p, (hasStarbase(planets, p) ? 80.0 : 40.0) * k, kBlack);
  }
  for (int p = 1; p <= count; ++p) {
    const int owner = ownerOf(planets, p);
    if (owner == 0 || !inView(ctx, p)) continue;
    canvas.setFillStyle(toolkit::FillStyle::Solid);
    canvas.setFillColour(playerColour(ctx.game, owner));
    disc(ctx, p, 30.0 * k, kBlack);
    if (hasStarbase(planets, p)) {
      canvas.setFillStyle(toolkit::FillStyle::None);
      disc(ctx, p, 70.0 * k, kStarbaseRing);
    }
  }
}

}  // namespace corvane::map
