/*
 * Paints boranium concentrations as green discs, in whatever pen mode the canvas already has.
 */
#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawBoraConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::BoraMC, kBoraniumColour);
}
}  // namespace corvane::map
