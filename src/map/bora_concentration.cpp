#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawBoraConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::BoraMC, {0, 255, 0});
}
}  // namespace corvane::map
