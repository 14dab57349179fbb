/*
 * Turns a hab value into the colour and size of a planet's disc, and sets the canvas state the
 * discs are drawn in. The state is set apart from habDisc, which changes only the fill colour.
 */
#include "map/hab_marks.h"

#include <cstdint>
#include <cstdlib>

#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

toolkit::Colour habBandColour(double h) {
  if (h < -10) return {255, 0, 0};
  if (h < 0) return {255, 0, 255};
  if (h <= 10) return {255, 255, 0};
  return {0, 255, 0};
}

int habDiscSize(int r) {
  // In 64 bits: the magnitude of the most negative int must not overflow.
  const int64_t size = std::llabs(static_cast<int64_t>(r));
  if (size < 30) return 30;
  return size > INT32_MAX ? INT32_MAX : static_cast<int>(size);
}

// The sign is dropped last: -20 gives -66.6, rounded to -67, so a disc of 67; 5 gives 12 x 5 + 30
// = 90.
int habRadius(int t) {
  int r;
  if (t < -10)
    r = model::toInt32(t * 3.33);
  else if (t > 10)
    r = model::toInt32(t * 1.5);
  else
    r = std::abs(12 * t) + 30;
  return habDiscSize(r);
}

void setHabDrawState(toolkit::Canvas& canvas) {
  canvas.setPenMode(toolkit::PenMode::Merge);
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  canvas.setLineWidth(1);
}

void habDisc(const LayerContext& ctx, int planet, int r, toolkit::Colour colour) {
  ctx.canvas.setFillColour(colour);
  disc(ctx, planet, r, colour);
}

}  // namespace corvane::map
