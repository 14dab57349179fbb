#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawGermConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::GermMC, {255, 255, 0});
}
}  // namespace corvane::map
