#include <algorithm>

#include "map/hab_marks.h"
#include "map/layers.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

// The hab value the user's own reports give for each planet, as a disc coloured by its
// band and sized by its magnitude. A planet no report covers still carries the value its
// owner's report gave; only when that value is 0 does it count as missing data.
void drawCurrentHab(const LayerContext& ctx) {
  setHabDrawState(ctx.canvas);

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int p = 1; p <= count; ++p) {
    const model::Cell& hab = planets.at(p, model::Col::Hab);
    if (!inView(ctx, p) || hab.length() == 0) continue;
    const double value = hab.numericValue();
    // The band comes from the value as reported, the size from its whole number.
    const int r = model::toInt16(value);
    const bool reported = planets.at(p, model::Col::AgeText).length() > 0;
    if (!reported && r == 0) {
      greyMarker(ctx, p);
      continue;
    }
    // Without a report the size rule is not applied: the disc is the value itself.
    habDisc(ctx, p, reported ? habRadius(r) : habDiscSize(r), habBandColour(value));
  }
}

}  // namespace corvane::map
