#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawGermConcentration(MapContext& ctx) { drawConcentrationMarks(ctx, Col::GermMC, {255, 255, 0}); }
}  // namespace corvane::map
