// Zooming in with two clicks on the map: the first fixes the top-left corner of a square,
// moving the pointer grows it, the second makes it the view window. The widget draws the
// square (`ZoomBox`) and enables the toolbar as the results say; the state lives in the
// view (ZoomState Armed -> Dragging -> Idle, zoomed).
#pragma once

#include "map/view_state.h"

namespace corvane::interaction {

// The square the widget shows while dragging, in canvas units. It is anchored at the first
// corner and always extends to the right and downwards.
struct ZoomSquare {
  bool visible = false;
  double left = 0, top = 0;
  double width = 0;   // height = width
  bool grey = false;  // border (150, 150, 150) once the pointer has moved
  double height() const { return width; }
  bool operator==(const ZoomSquare&) const = default;
};

// What a zoom click asks of the caller.
enum class ZoomClick {
  None,     // zoom not armed: the click is not a zoom click
  Started,  // first corner taken: show the square, disable OvButt(0..11)
  Ignored,  // second click on a square too small to give a scale: keep dragging
  Zoomed,   // new window set: clear the map, hide the square, enable OvButt(0..11)
            // (OvButt(4) stays disabled without borders), RedrawUniverse, PositionSelector
};

struct ZoomClickResult {
  ZoomClick action = ZoomClick::None;
  bool keepBordersDisabled = false;  // Zoomed without computed borders: OvButt(4) stays off
  bool operator==(const ZoomClickResult&) const = default;
};

// Stored units the second corner is raised to when it lies near the top-left of the
// universe.
inline constexpr int kZoomCornerMinimum = 500;

// A click at canvas (x, y) with the "X" tool while zoom is armed or dragging (ZoomState
// Armed, Dragging). The first click sets window x0, y0 = x / DrawScale, y / DrawScale, rounded half to
// even, and shows a 1-unit square at (x, y). The second click ignores the pointer: x1 and
// y1 come from the square's width (so the window is square), are raised to 500, and
// DrawScale becomes 10000 / (x1 - x0). A square whose rounded width is 0 would give no
// scale: that click is ignored and the drag goes on. With the zoom idle nothing happens.
ZoomClickResult zoomClick(map::ViewState& view, ZoomSquare& square, double x, double y, bool bordersComputed);

// Pointer moved to canvas x while dragging: the square's side becomes |x - left|. Returns
// false (and changes nothing) unless the square is being dragged.
bool zoomDrag(const map::ViewState& view, ZoomSquare& square, double x);

}  // namespace corvane::interaction
