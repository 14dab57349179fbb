// The one routine that draws the universe map, and the selection marker's place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/stopwatch.h"
#include "map/map_context.h"

namespace corvane::map {

// Zoom arming, full-view reset, clear, Clear Map, then every switched-on layer in its fixed
// order; the territory at full view comes from, or goes into, `ctx.territory`. `times`, when
// given, receives each drawn layer's wall time.
void redrawUniverse(MapContext& ctx, std::vector<base::StepTime>* times = nullptr);

// Where the selection marker stands: a circle 45 light-years across; nothing when hidden.
struct SelectorBox {
  int left = 0, top = 0, width = 0, height = 0;  // canvas units
};
std::optional<SelectorBox> positionSelector(const ViewState& view, int x, int y);

}  // namespace corvane::map
