// Territory edges: wherever two neighbouring grid cells have different holders, a dot in
// each holder's colour on its own side, a cell and a half out from the pair. Unheld cells
// give no dot, so a border with open space is marked on the held side only.
#include <array>
#include <vector>

#include "map/grid_dots.h"
#include "map/layers.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

// What a grid owner draws as: the colour of the race's player number, or nothing when that
// number is 0.
struct EdgeInk {
  bool draws = false;
  toolkit::Colour colour;
};
using Inks = std::array<EdgeInk, model::kMaxPlayers + 1>;

Inks edgeInks(const model::Game& game) {
  Inks inks{};
  for (int race = 0; race <= model::kMaxPlayers; ++race) {
    const int player = model::toInt32(game.races.num(model::Attr::PlayerNo, race));
    if (player > 0) inks[race] = {true, playerColour(game, player)};
  }
  return inks;
}

// Owners outside 0..16 are not races and have no player number.
inline const EdgeInk& inkOf(const Inks& inks, int owner) {
  static const EdgeInk kNone;
  return owner >= 0 && owner <= model::kMaxPlayers ? inks[owner] : kNone;
}

// One grid line (a column for the first pass, a row for the second) whose reference
// coordinate lies strictly inside the view, with the canvas offsets of the dots of its
// pairs along the other axis.
struct PairLine {
  int k;         // grid index along the other axis
  float before;  // canvas coordinate of the dot of cell k: (k - 1.5) cells
  float after;   // canvas coordinate of the dot of cell k + 1: (k + 1.5) cells
};

// The pairs (k, k + 1), k = 0..n-1, whose reference coordinate round(k x L) lies strictly
// inside the view's extent v0..v1 along that axis; v0 is also where the canvas starts.
std::vector<PairLine> pairsInView(int n, double lyPerCell, int v0, int v1, double scale) {
  std::vector<PairLine> pairs;
  pairs.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const int c = cellCoordinate(lyPerCell, k);
    if (!(v0 < c && c < v1)) continue;
    pairs.push_back({k, static_cast<float>(((k - 1.5) * lyPerCell - v0) * scale),
                     static_cast<float>(((k + 1.5) * lyPerCell - v0) * scale)});
  }
  return pairs;
}

}  // namespace

void drawTerritoryEdges(const LayerContext& ctx) {
  if (!ctx.game.grid) return;  // borders were not computed at load: there are no edges
  const model::InfluenceGrid& grid = *ctx.game.grid;
  toolkit::Canvas& canvas = ctx.canvas;

  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(gridDotWidth(ctx, 1));
  canvas.setPenMode(toolkit::PenMode::Copy);

  const int n = grid.cells();
  const double lyPerCell = ctx.game.geometry.lyPerCell;
  const double scale = ctx.view.drawScale;
  const model::ViewWindow& w = ctx.view.window;
  const Inks inks = edgeInks(ctx.game);

  // Cells that differ along Y: cell (i, j) against (i, j + 1), column by column.
  const std::vector<PairLine> rowPairs = pairsInView(n, lyPerCell, w.y0, w.y1, scale);
  for (int i = 0; i <= n; ++i) {
    const int x = cellCoordinate(lyPerCell, i);
    if (!(w.x0 < x && x < w.x1)) continue;
    const float cx = static_cast<float>((x - w.x0) * scale);
    const int16_t* column = grid.ownerColumn(i);
    for (const PairLine& pair : rowPairs) {
      const int a = column[pair.k], b = column[pair.k + 1];
      if (a == b) continue;
      if (const EdgeInk& ink = inkOf(inks, a); ink.draws) canvas.point(cx, pair.before, ink.colour);
      if (const EdgeInk& ink = inkOf(inks, b); ink.draws) canvas.point(cx, pair.after, ink.colour);
    }
  }

  // Cells that differ along X: cell (j, i) against (j + 1, i), row by row.
  const std::vector<PairLine> columnPairs = pairsInView(n, lyPerCell, w.x0, w.x1, scale);
  std::vector<const int16_t*> columns(static_cast<size_t>(n) + 1);
  for (int j = 0; j <= n; ++j) columns[j] = grid.ownerColumn(j);
  for (int i = 0; i <= n; ++i) {
    const int y = cellCoordinate(lyPerCell, i);
    if (!(w.y0 < y && y < w.y1)) continue;
    const float cy = static_cast<float>((y - w.y0) * scale);
    for (const PairLine& pair : columnPairs) {
      const int a = columns[pair.k][i], b = columns[pair.k + 1][i];
      if (a == b) continue;
      if (const EdgeInk& ink = inkOf(inks, a); ink.draws) canvas.point(pair.before, cy, ink.colour);
      if (const EdgeInk& ink = inkOf(inks, b); ink.draws) canvas.point(pair.after, cy, ink.colour);
    }
  }
}

}  // namespace corvane::map
