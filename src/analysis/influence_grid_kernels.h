// The inner loops of the fast influence grid, in a portable form and, on x86-64 processors
// that have them, with AVX2 instructions. Both give the rule's totals to the last bit, as far
// as the comparison of the races looks at them (see kKeptTotalCap): each cell is its own lane,
// each lane receives its planets in the order the caller hands them over, and every step is
// an exact whole-number operation or one correctly rounded floating-point operation in the
// order of the rule.
#pragma once

#include <cstdint>

namespace corvane::analysis::detail {

// Rows per group: the unit the loops work in, a vector's worth of cells of one column.
constexpr int kGroupRows = 8;

// A race's total is compared as at most the accumulator cap (32767). Totals never fall, so
// a total that has reached the cap is the cap for the comparison whatever is added later:
// the vector loops keep their totals at the cap as they go (below it the kept total is the
// exact one), the portable ones keep the exact totals, which with at most kMaxSources
// planets stay far below 2^31 (no contribution reaches 2^17), and the walk caps them.
constexpr int32_t kKeptTotalCap = 32767;
constexpr int kMaxSources = 16384;

// One planet as it adds to the cells of a band's columns.
struct StampArgs {
  int32_t y = 0;                    // the planet's y
  int32_t firstBelow = 0;           // the first row whose point is beyond y
  int32_t reach2 = 0;               // cells with ax^2 + ay^2 + 1 above this are out of reach
  int32_t clampAy = 0;              // reach + 1: any |dy| beyond it is out of reach as well
  int32_t s = 0;                    // the SOI setting: D <= s is the near zone
  int32_t sE = 0;                   // s * E: the near zone adds floor(sE / D), at most the cap
  const uint16_t* near = nullptr;   // D = 0..s + 1: floor(s * E / D), capped (s + 1 unused)
  const double* far = nullptr;      // D = s + 1..reach at [D - s - 1]: g(D) * E
  const float* rowPoint = nullptr;  // vector loops: the rows' points as floats
  const uint16_t* dist = nullptr;   // portable loops: D by |dx| and |dy|, row |dx| at |dx| * (reach + 1)
  int32_t distRowLength = 0;        // reach + 1
};

// Groups g0..g1 of one column of the band, at distance ax from the planet.
struct StampPiece {
  int32_t ax = 0;
  int32_t column = 0;  // in the band
  int32_t g0 = 0, g1 = 0;
  // For the portable loops: the column's rows within reach, ra..rb, and of them the rows with
  // D <= s, na..nb (empty when na > nb); the vector loops find both cell by cell.
  int32_t ra = 0, rb = -1, na = 0, nb = -1;
};

// The planes of a band: cell (column, row) of acc at column * height + row; touched has one
// bit per cell, bit r of byte column * groups + g for row g * 8 + r.
struct BandPlanes {
  int32_t* acc = nullptr;
  uint8_t* touched = nullptr;
  int height = 0;
  int groups = 0;
};

// Bounds of what one planet adds in blocks of rows of one band.
struct BoundArgs {
  int32_t y = 0;
  int32_t nearAx2p1 = 0, farAx2p1 = 0;  // ax^2 + 1 for the band's nearest and farthest column
  int32_t reach2 = 0, clampAy = 0;
  int32_t s = 0, sE = 0;                                         // as for StampArgs
  const uint16_t* most = nullptr;                                // D = 0..reach + 1
  const uint16_t* least = nullptr;                               // D = 0..reach + 1
  const uint16_t *nearDistRow = nullptr, *farDistRow = nullptr;  // portable loops
};

// Where one planet reaches the columns of a band.
struct RunArgs {
  int32_t x = 0, y = 0;
  int32_t reach = 0;
  const int32_t* columnPoint = nullptr;   // the band's eight column points (kPastTheGrid past its end)
  const int32_t* reachRows = nullptr;     // per |dx| = 0..reach: the largest |dy| within reach, or -1
  const int32_t* firstAtLeast = nullptr;  // per w = 0..lastPoint + 1: the first row with a point >= w
  int32_t lastPoint = 0;
};

// Per column of the band: ax, the column's first and last row within reach (ra > rb where
// it reaches none).
struct BandRuns {
  int32_t ax[kGroupRows], ra[kGroupRows], rb[kGroupRows];
};

struct GridKernels {
  void (*runs)(const RunArgs&, BandRuns&);
  // Adds the planet to the cells of the pieces; point[] holds the rows' points.
  void (*stamp)(const StampArgs&, const int32_t* point, const BandPlanes&, const StampPiece* pieces, int count);
  // Adds the planet's most to most[] and its least to least[] for blocks b0..b1, the block's
  // first and last row point in top[] and bottom[], each kept at the cap.
  void (*bound)(const BoundArgs&, const int32_t* top, const int32_t* bottom, int32_t* most, int32_t* least, int b0,
                int b1);
  // The owner's turn in the walk over the players for `cells` cells (whole groups): where its
  // total, capped, is strictly larger than the best so far it becomes the holder; its totals
  // are cleared for the next owner.
  void (*walk)(int32_t* acc, int32_t* best, int32_t* holder, int cells, int32_t owner);
  bool usesDistanceTable;  // whether the dist pointers are read
};

const GridKernels& portableKernels();

// The AVX2 loops; only where the processor has AVX2 and distances stay below 1024 (a
// single-precision root then rounds to the same whole number as the double one).
bool avx2Available();
const GridKernels& avx2Kernels();
constexpr int kLargestAvx2Reach = 1023;

}  // namespace corvane::analysis::detail
