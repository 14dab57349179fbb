// The conventions every planet overlay shares: the in-view test, the canvas position of a
// planet, the marker scale, the disc and the grey no-data marker.
#pragma once

#include "map/map_context.h"
#include "toolkit/canvas.h"

namespace corvane::map {

// Rows 1..planetRows(ctx) are the planets a layer visits (the count the map gave, never past
// the table).
int planetRows(const LayerContext& ctx);

// A planet is drawn only when strictly inside the view: x0 < PosX < x1 and y0 < PosY < y1.
bool inView(const LayerContext& ctx, int planet);

struct CanvasPoint {
  float x = 0, y = 0;
};
// ((PosX - x0) x DrawScale, (PosY - y0) x DrawScale), computed in double and passed on as
// single precision.
CanvasPoint canvasPosition(const LayerContext& ctx, int planet);
// The same transform for any stored point.
CanvasPoint toCanvas(const ViewState& view, double x, double y);

// Grows as the user zooms in so marks keep a sensible size on screen: 1 at full view,
// otherwise round(floor(MaxCoord / w) / 2), at least 1.
int markerScale(const model::Game& game, const ViewState& view);
// The planet names' font size in points: 6 + round(markerScale / 2).
double planetNameFontSize(const model::Game& game, const ViewState& view);
// True when the view is narrower than the universe (zoomed in).
bool zoomedIn(const model::Game& game, const ViewState& view);

// One circle at the planet's canvas position, radius in canvas units.
void disc(const LayerContext& ctx, int planet, double radius, toolkit::Colour colour);

// Radius 30 in RGB(80, 60, 60): a planet whose data is missing.
constexpr toolkit::Colour kNoDataGrey{80, 60, 60};
void greyMarker(const LayerContext& ctx, int planet);

// The colour of player p from the race colours.
toolkit::Colour playerColour(const model::Game& game, int player);

}  // namespace corvane::map
