/*
 * Turns two clicks and the pointer moves between them into a new view window. The first click
 * stores the corner and anchors the square, moves change its width, and the second click converts
 * that width to stored units. The view's zoomState decides which step may run.
 */
#include "interaction/zoom_box.h"

#include <algorithm>
#include <cmath>

#include "model/numbers.h"

namespace corvane::interaction {

using model::toInt16;

ZoomClickResult zoomClick(map::ViewState& view, ZoomSquare& square, double x, double y, bool bordersComputed) {
  if (view.zoomState == map::ZoomState::Armed) {
    view.window.x0 = toInt16(x / view.drawScale);
    view.window.y0 = toInt16(y / view.drawScale);
    view.zoomState = map::ZoomState::Dragging;
    square = ZoomSquare{true, x, y, 1, false};
    return {ZoomClick::Started, false};
  }
  if (view.zoomState != map::ZoomState::Dragging) return {};

  // Width 200 at scale 0.5 spans 400 units, so x0 = 1000 gives x1 = 1400.
  int x1 = toInt16(square.width / view.drawScale + view.window.x0);
  int y1 = toInt16(square.width / view.drawScale + view.window.y0);
  // With x0 = 100 at scale 1, even an unmoved pointer reaches 500 and zooms.
  x1 = std::max(x1, kZoomCornerMinimum);
  y1 = std::max(y1, kZoomCornerMinimum);
  // Both corners are whole stored units, so an unmoved pointer leaves no width to scale by.
  if (x1 == view.window.x0) return {ZoomClick::Ignored, false};

  view.setWindow({view.window.x0, static_cast<int16_t>(x1), view.window.y0, static_cast<int16_t>(y1)});
  view.zoomState = map::ZoomState::Idle;
  square = ZoomSquare{};
  return {ZoomClick::Zoomed, !bordersComputed};
}

bool zoomDrag(const map::ViewState& view, ZoomSquare& square, double x) {
  if (view.zoomState != map::ZoomState::Dragging) return false;
  square.width = std::fabs(x - square.left);
  square.grey = true;
  return true;
}

}  // namespace corvane::interaction
