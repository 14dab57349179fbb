// Borders and territory: every held cell of the influence grid as a dot in its holder's
// colour, dimmed by the holder's strength there. The full view paints 651 x 651 cells, so
// its picture is kept and put back as the background while nothing it shows has changed.
#include <array>
#include <vector>

#include "map/grid_dots.h"
#include "map/layers.h"
#include "map/overlay_values.h"
#include "map/planet_marks.h"
#include "model/numbers.h"

namespace corvane::map {

namespace {

constexpr int kFullStrength = kFullTerritoryStrength;

// The colour of every (player, strength) a grid can hold, worked out once per painting
// instead of once per cell.
class TerritoryColours {
 public:
  explicit TerritoryColours(const model::Game& game) {
    for (int p = 1; p <= model::kMaxPlayers; ++p) {
      const toolkit::Colour full = playerColour(game, p);
      for (int s = 0; s <= kFullStrength; ++s) table_[p][s] = territoryColour(full, s);
    }
  }
  toolkit::Colour of(const model::Game& game, int player, int strength) const {
    if (player >= 1 && player <= model::kMaxPlayers && strength >= 0 && strength <= kFullStrength)
      return table_[player][strength];
    return territoryColour(playerColour(game, player), strength);  // not a value the grid builder stores
  }

 private:
  std::array<std::array<toolkit::Colour, kFullStrength + 1>, model::kMaxPlayers + 1> table_{};
};

struct ViewRow {
  int j;     // grid row
  float cy;  // its canvas y
};

}  // namespace

void drawBorders(const LayerContext& ctx, TerritoryCache& territory) {
  if (!ctx.game.grid) return;  // borders were not computed at load: nothing to paint
  const model::InfluenceGrid& grid = *ctx.game.grid;
  const bool fullView = !ctx.switches.on[kZoom];

  // The drawing state the painting sets, set whether it paints or puts its picture back: the
  // layers after it (the orbital rings' outlines) draw with it either way, and one set of
  // switches gives one picture.
  ctx.canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  ctx.canvas.setLineWidth(gridDotWidth(ctx, 2));
  ctx.canvas.setPenMode(toolkit::PenMode::Copy);

  // The picture kept from the last full-view painting is still right: show it.
  if (fullView && territory.holdsPicture()) {
    ctx.canvas.setBackground(territory.picture());
    return;
  }

  const int n = grid.cells();
  if (ctx.progress) ctx.progress(0, n + 1);

  const double lyPerCell = ctx.game.geometry.lyPerCell;
  const double scale = ctx.view.drawScale;
  const model::ViewWindow& w = ctx.view.window;

  // The rows strictly inside the view, with their canvas y, the same for every column.
  std::vector<ViewRow> rows;
  rows.reserve(static_cast<size_t>(n) + 1);
  for (int j = 0; j <= n; ++j) {
    const int y = cellCoordinate(lyPerCell, j);
    if (w.y0 < y && y < w.y1) rows.push_back({j, static_cast<float>((y - w.y0) * scale)});
  }

  const TerritoryColours colours(ctx.game);
  std::vector<toolkit::ColumnDot> dots;  // one column's held cells, drawn together
  dots.reserve(rows.size());
  for (int i = 0; i <= n; ++i) {
    const int x = cellCoordinate(lyPerCell, i);
    if (w.x0 < x && x < w.x1) {
      const float cx = static_cast<float>((x - w.x0) * scale);
      const int16_t* owner = grid.ownerColumn(i);
      const int16_t* strength = grid.strengthColumn(i);
      dots.clear();
      for (const ViewRow& row : rows) {
        const int p = owner[row.j];
        if (p == 0) continue;  // nobody holds it: the black background shows
        dots.push_back({row.cy, colours.of(ctx.game, p, strength[row.j])});
      }
      ctx.canvas.points(cx, dots);
    }
    if (i % 10 == 0 && ctx.progress) ctx.progress(i, n + 1);
  }
  if (ctx.progress) ctx.progress(n + 1, n + 1);

  // Only this layer is on the canvas yet: keep it for the next full-view redraws.
  if (fullView && territory.keepsPictures()) territory.keep(ctx.canvas.snapshot());
}

}  // namespace corvane::map
