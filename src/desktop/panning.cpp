/*
 * Turns an arrow key into a shift of the zoomed view window, sized by the draw scale and the
 * modifier mask, and picks a blink level for the marker. Both edges of an axis move by the same
 * amount, so panning keeps the window's size.
 */
#include "desktop/panning.h"

#include "model/numbers.h"

namespace corvane::desktop {

int panStep(double drawScale, int modifiers) {
  // Draw scale 8 with Shift and Ctrl (mask 3) gives 8 / 4 * 3 = 6 light-years.
  const double step = model::roundHalfEven(drawScale / 4 * modifiers);
  // Without a modifier the step rounds to nothing; a plain arrow moves one light-year.
  if (step == 0) return 1;
  return static_cast<int>(step);
}

PanResult panView(map::ViewState& view, const model::Game& game, int key, int modifiers) {
  if (key < kKeyLeft || key > kKeyDown) return PanResult::NotAnArrow;
  if (!view.zoomActive) return PanResult::Ignored;
  const int step = panStep(view.drawScale, modifiers);
  const int limit = game.geometry.maxCoord - 1000;
  model::ViewWindow& w = view.window;
  auto move = [](int16_t& a, int16_t& b, int by) {
    a = static_cast<int16_t>(a + by);
    b = static_cast<int16_t>(b + by);
  };
  switch (key) {
    case kKeyUp:
      // The test is strict: with y0 at 6, a step of 6 is refused whole, not shortened.
      if (w.y0 - step > 0) move(w.y0, w.y1, -step);
      break;
    case kKeyDown:
      if (w.y1 + step < limit) move(w.y0, w.y1, step);
      break;
    case kKeyLeft:
      if (w.x0 - step > 0) move(w.x0, w.x1, -step);
      break;
    case kKeyRight:
      if (w.x1 + step < limit) move(w.x0, w.x1, step);
      break;
  }
  return PanResult::Arrow;
}

int blinkChannel(double u) {
  const double c = model::roundHalfEven(u * 64 + 192);
  return c > 255 ? 255 : static_cast<int>(c);
}

}  // namespace corvane::desktop
