// What the two habitability overlays (the reported value for the user's race and the
// estimate for a chosen race) have in common: the colour band of a value, the disc size
// and the merge drawing state.
#pragma once

#include "map/map_context.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// Red below -10 (badly hostile), magenta -10 up to 0 (slightly hostile), yellow 0..10
// (barely habitable), green above 10.
toolkit::Colour habBandColour(double h);

// The size rule of a whole hab value t: within -10..10 the disc grows from 30 at 0 to 150
// at either end; beyond it the size follows the magnitude (t x 3.33 below -10, t x 1.5
// above 10), so a -11 planet drops back to 37 and an 11 planet to 30. Never below 30.
int habRadius(int t);

// A radius taken by its magnitude, at least 30 (the smallest mark either overlay draws).
int habDiscSize(int r);

// Pen mode merge (discs OR with each other and with what lies beneath), solid fill, no
// outline, line width 1.
void setHabDrawState(toolkit::Canvas& canvas);

// A disc of radius r, filled and outlined in `colour`.
void habDisc(const LayerContext& ctx, int planet, int r, toolkit::Colour colour);

}  // namespace corvane::map
