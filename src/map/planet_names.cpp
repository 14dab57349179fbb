#include <algorithm>
#include <string>

#include "map/layers.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

// The name of every planet in view, centred under it, in the owner's colour (coloured
// names, owned planets) or white. The text grows with the zoom like the marks do.
void drawPlanetNames(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  const int k = markerScale(ctx.game, ctx.view);
  canvas.setFontSize(planetNameFontSize(ctx.game, ctx.view));
  // Names are text: merged over a hab disc a coloured name would vanish or change colour.
  // They are copied, and the pen mode found is handed on to the layers after them (the
  // mineral discs still merge after a hab layer).
  const toolkit::PenMode found = canvas.state().penMode;
  canvas.setPenMode(toolkit::PenMode::Copy);

  constexpr toolkit::Colour kWhite{255, 255, 255};
  const bool coloured = ctx.switches.on[kNamesColoured];
  const double below = 50.0 * k;
  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int p = 1; p <= count; ++p) {
    if (!inView(ctx, p)) continue;
    toolkit::Colour colour = kWhite;
    if (coloured) {
      const double owner = planets.num(p, model::Col::OwnerNo);
      if (owner > 0) colour = playerColour(ctx.game, model::toInt32(owner));
    }
    canvas.setTextColour(colour);
    const std::string name = planets.at(p, model::Col::PlanetName).textValue();
    const double tw = canvas.textWidth(name);
    const CanvasPoint c = canvasPosition(ctx, p);
    canvas.text(static_cast<float>(c.x - tw / 2), static_cast<float>(c.y + below), name);
  }
  canvas.setPenMode(found);
}

}  // namespace corvane::map
