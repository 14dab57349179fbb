// Pieces shared by the fast influence grid and its cell-by-cell reference.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/influence_grid.h"
#include "model/numbers.h"

namespace corvane::analysis::detail {

// How far beyond the SOI setting a planet still reaches, in light-years.
constexpr int kReachBeyondSoi = 25;

// A race's accumulator is compared as at most this much.
constexpr int64_t kAccumulatorCap = 32767;

// A cell's strength is shown as at most this much.
constexpr int kStrengthCap = 100;

// Cells held per race index 0..16 (0: reached but held by nobody).
using TerritoryCounts = std::array<int64_t, model::kMaxPlayers + 1>;

// Stored coordinate of the point that cell column (or row) i stands for.
inline int32_t cellPoint(int i, double lyPerCell) { return model::toInt32(i * lyPerCell); }

// Adds the counted cells to each race's Territory. Races without cells are not touched, so a
// run in which nothing radiates changes no Territory at all.
void addTerritory(model::Game& game, const TerritoryCounts& counts);

// Which inner loops compute the grid: the AVX2 ones where the processor has them
// (Automatic), or the portable ones every processor runs.
enum class GridKernel { Automatic, Portable };

// buildInfluenceGrid on exactly `threads` threads (at most one per band of columns),
// whatever the work would pay for, with the inner loops asked for: for checking that every
// count and every kind of loop gives the same grid.
void buildInfluenceGridOn(model::Game& game, const GridProgress& progress, int threads,
                          GridKernel kernel = GridKernel::Automatic);

}  // namespace corvane::analysis::detail
