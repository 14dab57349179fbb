#include "map/layers.h"

#include <algorithm>

#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

// One of the user's own orbitals in view: a planet of MyRace with a starbase. Without a
// chosen race (0) nothing qualifies, and an Empty owner (0) never matches.
bool isOwnOrbitalInView(const LayerContext& ctx, int planet) {
  const model::PlanetTable& t = ctx.game.planets;
  const int myRace = ctx.game.myRace;
  return myRace >= 1 && t.num(planet, model::Col::OwnerNo) == myRace &&
         !t.at(planet, model::Col::Starbase).textEquals("None") && inView(ctx, planet);
}

}  // namespace

// A ring of D light-years around each of the user's starbase planets. The radius is asked
// every time the layer is drawn. Only the fill colour is set: with a solid fill the black
// discs, all drawn after all green ones, leave green rings 2 ly wide around the union.
// A radius below 3 ly would leave no ring: the layer draws nothing and says so.
bool drawOrbitalRadius(const LayerContext& ctx) {
  const std::string answer =
      ctx.prompter.input("Enter ly distance to show from your orbitals:", "Enter Value", "100");
  // A 16-bit radius; an answer beyond its range is clamped (to 32767 above), never fails.
  const int16_t d = model::toInt16(model::leadingNumber(answer));
  if (d < 3) return false;

  toolkit::Canvas& canvas = ctx.canvas;
  const int count = planetRows(ctx);
  const double scale = ctx.view.drawScale;

  constexpr toolkit::Colour kGreen{0, 128, 0};
  canvas.setFillColour(kGreen);
  const double outer = d * scale;
  for (int p = 1; p <= count; ++p)
    if (isOwnOrbitalInView(ctx, p)) disc(ctx, p, outer, kGreen);

  constexpr toolkit::Colour kBlack{0, 0, 0};
  canvas.setFillColour(kBlack);
  const double inner = (d - 2) * scale;
  for (int p = 1; p <= count; ++p)
    if (isOwnOrbitalInView(ctx, p)) disc(ctx, p, inner, kBlack);
  return true;
}

}  // namespace corvane::map
