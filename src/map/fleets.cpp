// The fleets the reports tell of: a line in the owner's colour from each fleet to its
// destination where that is known, then one mark per point where fleets stand, a ring sized
// by their ships in the colour of the race with most ships there, with the number of fleets
// beside it where more than one stand together. A ring leaves the planet a fleet orbits in
// sight, and tells a fleet from the planets' discs.
#include <algorithm>
#include <string>

#include "map/fleet_marks.h"
#include "map/layers.h"

namespace corvane::map {

namespace {

constexpr toolkit::Colour kCountColour{255, 255, 255};

// Whether the line between two stored points can cross the view: its box meets the window.
bool crossesView(const ViewState& view, StoredPoint a, StoredPoint b) {
  const model::ViewWindow& w = view.window;
  return std::max(a.x, b.x) > w.x0 && std::min(a.x, b.x) < w.x1 && std::max(a.y, b.y) > w.y0 &&
         std::min(a.y, b.y) < w.y1;
}

}  // namespace

void drawFleets(const LayerContext& ctx) {
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);

  const model::Game& game = ctx.game;
  // The lines first, so the marks stand on their ends.
  for (const model::Fleet& f : game.fleets) {
    if (!f.destX || !f.destY || (*f.destX == f.x && *f.destY == f.y)) continue;
    const StoredPoint from = storedPoint(game, f.x, f.y), to = storedPoint(game, *f.destX, *f.destY);
    if (!crossesView(ctx.view, from, to)) continue;
    const CanvasPoint a = toCanvas(ctx.view, from.x, from.y), b = toCanvas(ctx.view, to.x, to.y);
    canvas.line(a.x, a.y, b.x, b.y, fleetColour(game, f.ownerNo));
  }

  const int k = markerScale(game, ctx.view);
  canvas.setLineWidth(zoomedIn(game, ctx.view) && k >= 2 ? k : 2);
  canvas.setFillStyle(toolkit::FillStyle::None);
  const FleetStacks stacked = stackFleets(game.fleets);
  struct Count {
    CanvasPoint at;
    int fleets;
  };
  std::vector<Count> counts;
  for (const FleetStack& s : stacked.stacks) {
    const StoredPoint p = storedPoint(game, s.x, s.y);
    if (!inView(ctx.view, p)) continue;
    const CanvasPoint c = toCanvas(ctx.view, p.x, p.y);
    const double r = stackMarkRadius(s.ships) * k;
    canvas.circle(c.x, c.y, static_cast<float>(r), fleetColour(game, s.owner));
    if (s.count > 1) counts.push_back({{static_cast<float>(c.x + r), static_cast<float>(c.y - r)}, s.count});
  }
  // The counts after every mark, so that no neighbouring mark covers one.
  if (counts.empty()) return;
  canvas.setTextColour(kCountColour);
  canvas.setFontSize(planetNameFontSize(game, ctx.view));
  for (const Count& c : counts) canvas.text(c.at.x, c.at.y, std::to_string(c.fleets));
}

}  // namespace corvane::map
