/*
 * Passes ironium's concentration column and colour to the shared mark drawing.
 */
#include "map/concentration_marks.h"
#include "map/layers.h"

namespace corvane::map {
void drawIronConcentration(const LayerContext& ctx) {
  drawConcentrationMarks(ctx, model::Col::IronMC, kIroniumColour);
}
}  // namespace corvane::map
