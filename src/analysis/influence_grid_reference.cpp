// The influence grid computed the plain way: every cell asks every radiating planet in turn.
// Slow, but it is the rule itself, and the fast grid is checked against it.
#include <cmath>

#include "analysis/influence_grid.h"
#include "analysis/influence_grid_detail.h"

namespace corvane::analysis {

using namespace detail;

void buildInfluenceGridReference(model::Game& game, const GridProgress& progress) {
  const int n = game.geometry.gridCells < 0 ? 0 : game.geometry.gridCells;
  const double lyPerCell = game.geometry.lyPerCell;
  const int s = game.soiSetting;
  const std::vector<InfluenceSource> sources = influenceSources(game);
  const int reach = s + kReachBeyondSoi;
  const int64_t reach2 = static_cast<int64_t>(reach) * reach;
  auto report = [&](int value) {
    if (progress) progress(value, n + 1);
  };

  model::InfluenceGrid grid(n);
  report(0);
  std::array<int64_t, model::kMaxPlayers + 1> acc{};
  TerritoryCounts territory{};
  bool touched = false;
  for (int i = 0; i <= n; ++i) {
    const int32_t u = cellPoint(i, lyPerCell);
    for (int j = 0; j <= n; ++j) {
      const int32_t v = cellPoint(j, lyPerCell);
      for (const InfluenceSource& p : sources) {
        if (p.x < u - reach || p.x > u + reach || p.y < v - reach || p.y > v + reach) continue;
        const int64_t dx = p.x - u;
        const int64_t dy = p.y - v;
        // The added 1 keeps c at least 1 even for a planet exactly on the cell's point, so d is
        // never 0 in the division below. With dx 3 and dy 4, c is 26 and its root 5.099 rounds to
        // d = 5.
        const int64_t c = dx * dx + dy * dy + 1;
        if (c > reach2) continue;
        const int d = static_cast<int>(model::roundHalfEven(std::sqrt(static_cast<double>(c))));
        if (d <= s) {
          acc[p.owner] += (s * p.e) / d;
        } else {
          const double sd = s;
          // The total so far is inside the rounding, so a half goes to the even total: 2 + 0.5
          // stays 2 while 3 + 0.5 becomes 4. The result can therefore depend on the order of the
          // sources.
          acc[p.owner] = static_cast<int64_t>(model::roundHalfEven(((-sd / 25) * (d - s) + (s + 2)) / sd * p.e +
                                                                   static_cast<double>(acc[p.owner])));
        }
        touched = true;
      }
      if (!touched) continue;
      int64_t best = 0;
      int holder = 0;
      for (int l = 1; l <= model::kMaxPlayers; ++l) {
        // Totals above the cap become equal here, and the strict comparison below then leaves a
        // tied cell with the lowest player number.
        const int64_t a = acc[l] > kAccumulatorCap ? kAccumulatorCap : acc[l];
        if (a > best) {
          best = a;
          holder = l;
        }
        acc[l] = 0;
      }
      grid.set(i, j, static_cast<int16_t>(holder),
               static_cast<int16_t>(best > kStrengthCap ? kStrengthCap : best));
      ++territory[holder];
      touched = false;
    }
    if (i % 10 == 0) report(i);
  }
  report(n + 1);
  game.grid = std::move(grid);
  // calcRaceTotals sets Territory to 0, so it has to run before these counts are added, not after.
  addTerritory(game, territory);
}

}  // namespace corvane::analysis
