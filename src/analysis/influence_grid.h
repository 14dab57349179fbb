// Who holds each part of space: the influence of every populated planet summed per race on a
// 651 x 651 grid, the strongest race holding each cell.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/game.h"

namespace corvane::analysis {

// Progress as the grid is computed: value 0..maximum, touched every ten columns.
using GridProgress = std::function<void(int value, int maximum)>;

// Replaces game.grid and adds each race's cells to its Territory. Threads help only as far as
// the work (pairs of a planet and a cell within its reach) pays for them, `threads` at most;
// `threads` 0 means up to one per core, or exactly N when the environment sets
// CORVANE_THREADS=N. The result is the same for every thread count. Progress is reported on
// the calling thread: 0 at the start, then every tenth column as the columns before it are
// done, then GridCells + 1.
void buildInfluenceGrid(model::Game& game, const GridProgress& progress = {}, int threads = 0);

// The plain cell-by-cell computation, kept as the reference the fast one is checked against.
void buildInfluenceGridReference(model::Game& game, const GridProgress& progress = {});

// One radiating planet as the grid sees it: position, influence value E and owner, each the
// planet's value rounded to a whole 16-bit number.
struct InfluenceSource {
  int16_t x = 0, y = 0, e = 0, owner = 0;
  bool operator==(const InfluenceSource&) const = default;
};

// The planets that radiate, in planet-table order: SOI above 0 and an owner 1..16. A
// populated planet whose owner has no player number has no accumulator to add to and is
// left out, as if it radiated nothing. Empty when the SOI setting is below 1, where the
// influence formula would divide by zero: then nothing radiates.
std::vector<InfluenceSource> influenceSources(const model::Game& game);

}  // namespace corvane::analysis
