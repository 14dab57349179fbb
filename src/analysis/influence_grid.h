// Who holds each part of space: the influence of every populated planet summed per race on a
// 651 x 651 grid, the strongest race holding each cell.
#pragma once

#include <functional>

#include "model/game.h"

namespace corvane {

// Progress as the grid is computed: value 0..maximum, touched every ten columns.
using GridProgress = std::function<void(int value, int maximum)>;

// Replaces game.grid and adds each race's cells to its Territory. `threads` 0 means one per
// core; the result is the same for every thread count.
void buildInfluenceGrid(Game& game, const GridProgress& progress = {}, int threads = 0);

// The plain cell-by-cell computation, kept as the reference the fast one is checked against.
void buildInfluenceGridReference(Game& game, const GridProgress& progress = {});

}  // namespace corvane
