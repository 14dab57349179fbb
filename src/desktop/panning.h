// Moving a zoomed view with the arrow keys, and the blink colour of the selection marker.
#pragma once

#include "map/view_state.h"
#include "model/game.h"

namespace corvane::desktop {

// Key codes of the arrow keys as the keyboard reports them.
enum ArrowKey : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };
// Modifier mask: 1 Shift, 2 Ctrl, 4 Alt, added.
enum ModifierBit : int { kShift = 1, kCtrl = 2, kAlt = 4 };

// The light-years one arrow key moves a zoomed view: round(DrawScale / 4 x mask), at least 1.
int panStep(double drawScale, int modifiers);

enum class PanResult {
  NotAnArrow,  // other keys do nothing
  Ignored,     // the full view cannot be panned
  Arrow,       // an arrow key on a zoomed view: the map is redrawn, moved or not
};

// Moves the view window by one step for an arrow key while zoomed. A move that would cross
// the universe's edge does not happen at all.
PanResult panView(map::ViewState& view, const model::Game& game, int key, int modifiers);

// One channel of the blinking marker for a uniform random number u in [0, 1):
// round(u x 64 + 192), limited to 255.
int blinkChannel(double u);

}  // namespace corvane::desktop
