/*
 * Passes germanium's concentration column and colour to the shared mark drawing.
 */
#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawGermConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::GermMC, kGermaniumColour);
}
}  // namespace corvane::map
