#include <algorithm>

#include "analysis/habitability.h"
#include "map/hab_marks.h"
#include "map/layers.h"
#include "map/planet_marks.h"

namespace corvane::map {

namespace {

// The race chosen in the race selector: the first race whose name is exactly its text.
// An empty text chooses nothing (it would otherwise match the first unnamed race).
int selectedRaceNumber(const LayerContext& ctx) {
  if (ctx.selectedRace.empty()) return 0;
  return ctx.game.races.findFirst(ctx.selectedRace);
}

}  // namespace

// The habitability each planet would have for the chosen race, from the race's ranges and
// the planet's reported environment, by the hab rule the game carries.
void drawEstimatedHab(const LayerContext& ctx) {
  setHabDrawState(ctx.canvas);

  // A selector text that names no race leaves nothing to estimate: nothing is drawn.
  const int race = selectedRaceNumber(ctx);
  if (race == 0) return;

  const model::PlanetTable& planets = ctx.game.planets;
  const int count = planetRows(ctx);
  for (int p = 1; p <= count; ++p) {
    if (!inView(ctx, p)) continue;
    // No report, or a report without a known environment (radiation not above 0): there
    // is nothing to estimate from, so the planet shows as missing data. (Carrying over
    // the estimate of the previous planet would colour it with someone else's value.)
    if (planets.at(p, model::Col::AgeText).length() == 0 || !(planets.num(p, model::Col::Rad) > 0)) {
      greyMarker(ctx, p);
      continue;
    }
    const int e = analysis::calcHabValue(ctx.game.races, planets, race, p, ctx.game.habRule);
    habDisc(ctx, p, habRadius(e), habBandColour(e));
  }
}

}  // namespace corvane::map
