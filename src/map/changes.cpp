// The changes since the year compared with: every grid cell whose holder differs between the
// two years hatched in its new holder's colour (territory gained, and lost to nobody in
// grey), then a ring round each changed planet in the colour of its kind, one ring per kind
// from the inside out, so a planet captured and stripped of its starbase shows both.
#include "map/changes.h"

#include <vector>

#include "map/grid_dots.h"
#include "map/layers.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

using analysis::ChangeKind;

toolkit::Colour changeColour(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Colonised: return {0, 230, 0};
    case ChangeKind::Captured: return {255, 0, 0};
    case ChangeKind::Abandoned: return {170, 170, 170};
    case ChangeKind::StarbaseBuilt: return {0, 230, 230};
    case ChangeKind::StarbaseLost: return {255, 0, 255};
    case ChangeKind::StarbaseChanged: return {90, 130, 255};
    case ChangeKind::PopulationFell: return {255, 150, 0};
    case ChangeKind::DefencesFell: return {255, 255, 0};
    case ChangeKind::FirstSeen: return {255, 255, 255};
    case ChangeKind::FleetAppearedNear: return {255, 120, 180};
    case ChangeKind::NotSeenSince: break;
  }
  return {110, 110, 110};
}

namespace {

// One cell in kHatchEvery along each diagonal: stripes running from the top left down to
// the bottom right, so changed territory reads as hatched over the borders beneath.
constexpr int kHatchEvery = 4;

void hatchTerritory(const LayerContext& ctx, const model::InfluenceGrid& before,
                    const model::InfluenceGrid& after) {
  // Grids of two sizes are of two universes: there is nothing cell by cell to compare.
  if (before.cells() != after.cells()) return;
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setLineWidth(gridDotWidth(ctx, 1));

  const int n = after.cells();
  const double lyPerCell = ctx.game.geometry.lyPerCell;
  const double scale = ctx.view.drawScale;
  const model::ViewWindow& w = ctx.view.window;
  std::vector<toolkit::ColumnDot> dots;
  for (int i = 0; i <= n; ++i) {
    const int x = cellCoordinate(lyPerCell, i);
    if (!(w.x0 < x && x < w.x1)) continue;
    const int16_t* was = before.ownerColumn(i);
    const int16_t* is = after.ownerColumn(i);
    dots.clear();
    for (int j = (kHatchEvery - i % kHatchEvery) % kHatchEvery; j <= n; j += kHatchEvery) {
      if (was[j] == is[j]) continue;
      const int y = cellCoordinate(lyPerCell, j);
      if (!(w.y0 < y && y < w.y1)) continue;
      const toolkit::Colour ink = is[j] > 0 ? playerColour(ctx.game, is[j]) : kTerritoryLostColour;
      dots.push_back({static_cast<float>((y - w.y0) * scale), ink});
    }
    if (!dots.empty()) canvas.points(static_cast<float>((x - w.x0) * scale), dots);
  }
}

}  // namespace

void drawChanges(const LayerContext& ctx) {
  if (!ctx.compared) return;  // no earlier year to tell the changes against
  toolkit::Canvas& canvas = ctx.canvas;
  canvas.setPenMode(toolkit::PenMode::Copy);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);

  if (ctx.compared->game.grid && ctx.game.grid) hatchTerritory(ctx, *ctx.compared->game.grid, *ctx.game.grid);

  const int k = markerScale(ctx.game, ctx.view);
  canvas.setLineWidth(zoomedIn(ctx.game, ctx.view) && k >= 2 ? k : 2);
  canvas.setFillStyle(toolkit::FillStyle::None);
  const int rows = planetRows(ctx);
  int lastRow = 0, ring = 0;
  // The rows come planet by planet, each planet's kinds in their order.
  for (const analysis::PlanetChange& c : ctx.compared->changes) {
    if (c.kind == ChangeKind::NotSeenSince) continue;
    if (c.row < 1 || c.row > rows) continue;
    ring = c.row == lastRow ? ring + 1 : 0;
    lastRow = c.row;
    if (!inView(ctx, c.row)) continue;
    disc(ctx, c.row, (55.0 + 20.0 * ring) * k, changeColour(c.kind));
  }
}

}  // namespace corvane::map
