#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawIronConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::IronMC, {0, 0, 255});
}
}  // namespace corvane::map
