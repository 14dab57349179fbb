// The influence grid, computed by stamping each planet's disc of reach into per-race
// accumulator planes. Each cell still receives its planets' contributions in planet-table
// order, so the totals, including the rounding of the far zone, are those of the
// cell-by-cell rule (influence_grid_reference.cpp) to the last bit. In each block of cells
// only the races that can still hold one of its cells are added up at all (see Band), and
// the adding up is done by the inner loops of influence_grid_kernels, eight cells at a time
// where the processor has AVX2.
//
// The grid is cut into bands of whole columns. A band is computed on its own from the
// read-only tables, so neither the number of threads nor the order in which they take the
// bands can change a result.
#include "analysis/influence_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "analysis/influence_grid_detail.h"
#include "analysis/influence_grid_kernels.h"
#include "base/parallel.h"

namespace corvane::analysis {

using model::Col;
using model::Game;
using model::kMaxPlayers;
using model::toInt16;

using namespace detail;

std::vector<InfluenceSource> influenceSources(const Game& game) {
  std::vector<InfluenceSource> list;
  if (game.soiSetting < 1) return list;
  const model::PlanetTable& t = game.planets;
  for (int row = 1; row <= t.rowCount(); ++row) {
    if (!(t.num(row, Col::SOI) > 0)) continue;
    InfluenceSource p;
    p.x = toInt16(t.num(row, Col::PosX));
    p.y = toInt16(t.num(row, Col::PosY));
    p.e = toInt16(t.num(row, Col::SOI));
    p.owner = toInt16(t.num(row, Col::OwnerNo));
    if (p.owner < 1 || p.owner > kMaxPlayers) continue;
    list.push_back(p);
  }
  return list;
}

namespace detail {

void addTerritory(Game& game, const TerritoryCounts& counts) {
  for (int r = 0; r <= kMaxPlayers; ++r) {
    if (counts[r] == 0) continue;
    model::Cell& cell = game.races.at(model::Attr::Territory, r);
    cell = model::Cell::fromDouble(cell.numericValue() + static_cast<double>(counts[r]));
  }
}

}  // namespace detail

namespace {

// Columns per band and rows per block: a block is the unit in which the races that can
// still hold a cell are sorted out, and a group of rows of the inner loops.
constexpr int kBandColumns = 8;
constexpr int kBlockRows = kGroupRows;

// The distance table grows as (S + 25)^2; beyond this setting (never offered to the user)
// the grid is computed cell by cell instead.
constexpr int kLargestTabledSoi = 2000;

// Cell points beyond this are no universe; such a grid is computed cell by cell as well.
constexpr int32_t kLargestTabledPoint = 1 << 20;

// The point given to the rows past the grid that fill its last group: out of every planet's
// reach (planet coordinates are 16-bit, reaches below 2100).
constexpr int32_t kPastTheGrid = kLargestTabledPoint * 2;

// What the influence of a planet of value E is at each rounded distance D.
//
// `least` and `most` bound what the planet can add to a race's total in a cell at distance
// D. In the near zone that is the contribution itself; in the far zone the rounding of the
// new total adds floor(g(D) * E) or one more, whatever the total was before. most[D] is the
// largest of these over the distances from D outwards and least[D] the smallest over the
// distances up to D, so a cell at a distance between dNear and dFar receives at most
// most[dNear] and at least least[dFar]. (Contributions fall with D on either side of S; only
// for S below 50 does the far zone start above E.)
//
// Near contributions and both bounds are kept only up to the accumulator cap: totals never
// fall (every contribution is at least 0), so once one contribution reaches the cap the
// capped total is the cap, however much more the contribution was. Each 16-bit table has one
// entry more than it needs, 0, as the vector loops read 32 bits at an entry.
struct Strength {
  std::vector<uint16_t> near;         // D = 0..s: floor(s * E / D) (0 unused)
  std::vector<double> far;            // D = s + 1..reach at [D - s - 1]: g(D) * E
  std::vector<uint16_t> least, most;  // D = 0..reach
};

// Everything that depends only on the grid, the SOI setting and the planets, shared read-only
// by all bands.
struct Stamp {
  int n = 0;           // cells run 0..n in both directions
  int height = 0;      // n + 1 rounded up to whole groups
  int blockRows = 0;   // groups (blocks) of rows
  int s = 0;           // SOI setting
  int reach = 0;       // s + 25
  int32_t reach2 = 0;  // reach^2
  const GridKernels* kernels = nullptr;
  std::vector<int32_t> point;                  // cell point of column (row) i, the same for both axes;
                                               // kPastTheGrid for the rows n + 1..height - 1
  std::vector<float> pointAsFloat;             // the same as floats (exact: below 2^24)
  std::vector<int32_t> firstAtLeast;           // for w = 0..point[n] + 1: first i with point[i] >= w
  std::vector<int32_t> blockTop, blockBottom;  // per block of rows: its first and last point,
                                               // and a vector more of kPastTheGrid

  // Rounded distance D for |dx|, |dy| = 0..reach, row |dx| at dist[|dx| * (reach + 1)]; made
  // only for the kernels that read it.
  std::vector<uint16_t> dist;
  // Per |dx| = 0..reach: the largest |dy| still within reach and the largest with D <= s, -1
  // when there is none.
  std::vector<int32_t> reachRows, nearRows;

  std::vector<InfluenceSource> sources;
  std::array<std::vector<int32_t>, kMaxPlayers + 1> byOwner;  // source indices in list order
  std::vector<Strength> strengths;                            // one per distinct E
  std::vector<int16_t> strengthE;                             // the E of each
  std::vector<int32_t> strengthOf;                            // per source: its entry in strengths

  // First column (row) whose point is at least w; n + 1 when there is none.
  int atLeast(int32_t w) const { return firstAtLeast[std::clamp(w, 0, point[n] + 1)]; }
  const uint16_t* distRow(int ax) const {
    return dist.empty() ? nullptr : dist.data() + static_cast<size_t>(ax) * (reach + 1);
  }
};

// g(D) of the far zone, evaluated in the order of the rule; times E and plus the accumulator
// it gives the new total before rounding.
double farFactor(int s, int d) {
  const double sd = s;
  return ((-sd / 25) * (d - s) + (s + 2)) / sd;
}

// Whether the tables can stand in for the rule: a sensible SOI setting, no more planets than
// the totals have room for, and cell points that rise from 0 along the axes as in every real
// universe.
bool tabledPathFits(const Game& game, int n) {
  const int s = game.soiSetting;
  if (s < 1 || s > kLargestTabledSoi) return false;
  if (game.planets.rowCount() > kMaxSources) return false;
  const double lyPerCell = game.geometry.lyPerCell;
  if (!(lyPerCell >= 0)) return false;
  const int32_t last = cellPoint(n, lyPerCell);
  return last >= 0 && last <= kLargestTabledPoint;
}

Strength strengthFor(int s, int e) {
  const int r = s + kReachBeyondSoi;
  auto clampToCap = [](int64_t v) { return static_cast<uint16_t>(std::min<int64_t>(v, kAccumulatorCap)); };
  Strength t;
  t.near.assign(s + 2, 0);
  t.far.assign(kReachBeyondSoi, 0);
  t.least.assign(r + 2, 0);
  t.most.assign(r + 2, 0);
  // floor(s * E / D) by a double division: s * E is below 2^31, so the rounded quotient
  // stays below the next whole number and truncating it gives the whole-number quotient.
  const double se = static_cast<double>(s) * e;
  for (int d = 1; d <= s; ++d) t.near[d] = t.least[d] = t.most[d] = clampToCap(static_cast<int64_t>(se / d));
  for (int d = s + 1; d <= r; ++d) {
    const double v = farFactor(s, d) * e;
    t.far[d - s - 1] = v;
    const auto least = static_cast<int64_t>(std::floor(v));
    t.least[d] = clampToCap(least);
    t.most[d] = clampToCap(least + 1);
  }
  for (int d = r - 1; d >= 1; --d) t.most[d] = std::max(t.most[d], t.most[d + 1]);
  for (int d = 2; d <= r; ++d) t.least[d] = std::min(t.least[d], t.least[d - 1]);
  return t;
}

// The kernels asked for, where they can do the job: the AVX2 ones need the processor's
// support and distances below 1024.
const GridKernels& kernelsFor(GridKernel asked, int reach) {
  const bool avx2Fits = avx2Available() && reach <= kLargestAvx2Reach;
  if (asked != GridKernel::Portable && avx2Fits) return avx2Kernels();
  return portableKernels();
}

// The parts of the tables that are quick to make. The distance table and the strengths,
// the slow parts, are sized but left to fillTables.
Stamp prepare(const Game& game, int n, GridKernel kernel) {
  Stamp st;
  st.n = n;
  st.blockRows = (n + 1 + kBlockRows - 1) / kBlockRows;
  st.height = st.blockRows * kBlockRows;
  st.s = game.soiSetting;
  st.reach = st.s + kReachBeyondSoi;
  st.reach2 = st.reach * st.reach;
  st.kernels = &kernelsFor(kernel, st.reach);

  st.point.assign(st.height, kPastTheGrid);
  for (int i = 0; i <= n; ++i) st.point[i] = cellPoint(i, game.geometry.lyPerCell);
  st.pointAsFloat.assign(st.point.begin(), st.point.end());
  st.firstAtLeast.resize(static_cast<size_t>(st.point[n]) + 2);
  st.firstAtLeast[st.point[n] + 1] = n + 1;
  for (int i = n, w = st.point[n]; i >= 0; --i) {
    const int32_t lo = i == 0 ? 0 : st.point[i - 1] + 1;
    for (; w >= lo; --w) st.firstAtLeast[w] = i;
  }
  // A vector of blocks read from any first block stays inside.
  const int paddedBlocks = st.blockRows + kGroupRows;
  st.blockTop.assign(paddedBlocks, kPastTheGrid);
  st.blockBottom.assign(paddedBlocks, kPastTheGrid);
  for (int br = 0; br < st.blockRows; ++br) {
    st.blockTop[br] = st.point[br * kBlockRows];
    st.blockBottom[br] = st.point[std::min(n, br * kBlockRows + kBlockRows - 1)];
  }

  const int r = st.reach;
  // The largest |dy| with ax^2 + ay^2 + 1 <= limit, -1 when there is none.
  auto rowsWithin = [](int64_t limit, int ax) {
    const int64_t room = limit - 1 - static_cast<int64_t>(ax) * ax;  // ay^2 at most this
    if (room < 0) return -1;
    auto ay = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
    while (ay * ay > room) --ay;
    while ((ay + 1) * (ay + 1) <= room) ++ay;
    return static_cast<int>(ay);
  };
  st.reachRows.assign(r + 1, -1);
  st.nearRows.assign(r + 1, -1);
  for (int ax = 0; ax < r; ++ax) {
    st.reachRows[ax] = rowsWithin(st.reach2, ax);
    // D <= s exactly when sqrt(C) < s + 1/2, that is C <= s^2 + s.
    st.nearRows[ax] = rowsWithin(static_cast<int64_t>(st.s) * st.s + st.s, ax);
  }
  if (st.kernels->usesDistanceTable) st.dist.assign(static_cast<size_t>(r + 1) * (r + 1), 0);

  st.sources = influenceSources(game);
  std::vector<int32_t> strengthOfE(32768, -1);
  st.strengthOf.resize(st.sources.size());
  for (size_t k = 0; k < st.sources.size(); ++k) {
    const InfluenceSource& p = st.sources[k];
    st.byOwner[p.owner].push_back(static_cast<int32_t>(k));
    int32_t& t = strengthOfE[p.e];
    if (t < 0) {
      t = static_cast<int32_t>(st.strengthE.size());
      st.strengthE.push_back(p.e);
    }
    st.strengthOf[k] = t;
  }
  st.strengths.resize(st.strengthE.size());
  return st;
}

// Fills the distance table (where the kernels read it) and the strengths.
void fillTables(Stamp& st) {
  const int r = st.reach;
  // D = round(sqrt(C)) is d exactly when d^2 - d < C <= d^2 + d (C is a whole number, so
  // sqrt(C) is never a half): along a row C grows, so D is found by stepping up from the
  // row's first value instead of taking a root per cell.
  if (!st.dist.empty()) {
    for (int ax = 0; ax < r; ++ax) {
      uint16_t* row = st.dist.data() + static_cast<size_t>(ax) * (r + 1);
      const int64_t ax2 = static_cast<int64_t>(ax) * ax;
      int64_t d = static_cast<int64_t>(model::roundHalfEven(std::sqrt(static_cast<double>(ax2 + 1))));
      for (int ay = 0; ay <= st.reachRows[ax]; ++ay) {
        const int64_t c = ax2 + static_cast<int64_t>(ay) * ay + 1;
        while (d * d + d < c) ++d;
        row[ay] = static_cast<uint16_t>(d);
      }
    }
  }
  for (size_t k = 0; k < st.strengthE.size(); ++k) st.strengths[k] = strengthFor(st.s, st.strengthE[k]);
}

// The work of one band, reused from band to band by one thread.
//
// The band is cut into blocks of kBlockRows rows. For every planet and block, the least and
// the most the planet can add to any cell of the block follow from the block's nearest and
// farthest corner; summed per race they bound the race's total in each of its cells. A race
// whose most (capped) is below another race's least cannot hold any cell of the block and
// is left out there; when one race remains and its least reaches the strength cap, the
// whole block is that race's at full strength. Only the remaining races in the remaining
// blocks are added up cell by cell, each race's planets in list order, exactly as the rule
// does, and compared as the rule's walk over the players does.
class Band {
 public:
  explicit Band(const Stamp& st)
      : st_(st),
        kernels_(*st.kernels),
        height_(st.height),
        blockRows_(st.blockRows),
        blockStride_(static_cast<int>(st.blockTop.size())),
        least_(static_cast<size_t>(kMaxPlayers + 1) * blockStride_),
        most_(least_.size()),
        reaches_(least_.size()),
        candidate_(least_.size()),
        reached_(blockRows_),
        decided_(blockRows_),
        acc_(static_cast<size_t>(kBandColumns) * height_, 0),
        best_(acc_.size(), 0),
        holder_(acc_.size(), 0),
        touched_(static_cast<size_t>(kBandColumns) * blockRows_, 0) {}

  // Computes columns first..first + count - 1 into the grid's columns and counts their cells.
  void compute(int first, int count, int16_t* const* ownerCols, int16_t* const* strengthCols,
               TerritoryCounts& territory) {
    first_ = first;
    count_ = count;
    boundBlocks();
    chooseCandidates();
    for (int owner = 1; owner <= kMaxPlayers; ++owner) addUpOwner(owner);
    writeCells(ownerCols, strengthCols, territory);
  }

 private:
  size_t at(int owner, int br) const { return static_cast<size_t>(owner) * blockStride_ + br; }

  // The distance from x to the band's nearest column.
  int nearestColumnDistance(int32_t x) const {
    const int last = first_ + count_ - 1;
    const int i = std::clamp(st_.atLeast(x), first_, last);
    int ax = std::abs(x - st_.point[i]);
    if (i > first_) ax = std::min(ax, std::abs(x - st_.point[i - 1]));
    return ax;
  }

  // Adds every planet's bounds to the blocks it may reach and keeps the planets that reach
  // the band. Owners in ascending order, so that each owner's planets take consecutive slots
  // in list order.
  void boundBlocks() {
    std::fill(least_.begin(), least_.end(), 0);
    std::fill(most_.begin(), most_.end(), 0);
    std::fill(reached_.begin(), reached_.end(), 0);
    slotSource_.clear();
    slotBlocks_.clear();

    const int r = st_.reach;
    const int32_t u0 = st_.point[first_], u1 = st_.point[first_ + count_ - 1];
    BoundArgs args;
    args.reach2 = st_.reach2;
    args.clampAy = r + 1;
    for (int owner = 1; owner <= kMaxPlayers; ++owner) {
      slotBegin_[owner] = static_cast<int>(slotSource_.size());
      for (int32_t k : st_.byOwner[owner]) {
        const InfluenceSource& p = st_.sources[k];
        // The rows the planet reaches in the band are those it reaches in the nearest column.
        const int axNear = nearestColumnDistance(p.x);
        if (axNear >= r) continue;
        const int rows = st_.reachRows[axNear];
        const int lowRow = st_.atLeast(p.y - rows), highRow = st_.atLeast(p.y + rows + 1) - 1;
        if (lowRow > highRow) continue;
        slotSource_.push_back(k);
        slotBlocks_.emplace_back(lowRow / kBlockRows, highRow / kBlockRows);

        const Strength& str = st_.strengths[st_.strengthOf[k]];
        const int axFar = std::max(std::abs(p.x - u0), std::abs(p.x - u1));
        args.y = p.y;
        args.s = st_.s;
        args.sE = st_.s * p.e;
        args.nearAx2p1 = axNear * axNear + 1;
        args.farAx2p1 = axFar < r ? axFar * axFar + 1 : st_.reach2 + 1;
        args.most = str.most.data();
        args.least = str.least.data();
        args.nearDistRow = st_.distRow(axNear);
        args.farDistRow = axFar < r ? st_.distRow(axFar) : nullptr;
        kernels_.bound(args, st_.blockTop.data(), st_.blockBottom.data(), most_.data() + at(owner, 0),
                       least_.data() + at(owner, 0), lowRow / kBlockRows, highRow / kBlockRows);
      }
      slotEnd_[owner] = static_cast<int>(slotSource_.size());
    }
    // Every planet adds at least 1 to `most` where it may reach: its far zone ends in 1s.
    for (int owner = 1; owner <= kMaxPlayers; ++owner)
      for (int br = 0; br < blockRows_; ++br) {
        reaches_[at(owner, br)] = most_[at(owner, br)] > 0;
        reached_[br] |= reaches_[at(owner, br)];
      }
  }

  // Per block: which races can still hold one of its cells, and whether one race holds the
  // whole block at full strength. (The bounds are kept at the cap already.)
  void chooseCandidates() {
    std::fill(candidate_.begin(), candidate_.end(), 0);
    for (int br = 0; br < blockRows_; ++br) {
      decided_[br] = 0;
      if (!reached_[br]) continue;
      int32_t surest = 0;
      int leader = 0;
      for (int o = 1; o <= kMaxPlayers; ++o)
        if (least_[at(o, br)] > surest) {
          surest = least_[at(o, br)];
          leader = o;
        }
      int count = 0;
      for (int o = 1; o <= kMaxPlayers; ++o)
        if (reaches_[at(o, br)] && most_[at(o, br)] >= surest) {
          candidate_[at(o, br)] = 1;
          ++count;
        }
      if (count == 1 && surest >= kStrengthCap) {
        decided_[br] = static_cast<int16_t>(leader);
        candidate_[at(leader, br)] = 0;
      }
    }
  }

  // Adds up the owner's planets, in list order, over the blocks where the owner is still a
  // candidate, then takes the owner's turn in the walk over the players there.
  void addUpOwner(int owner) {
    intervals_.clear();
    const int16_t* cand = candidate_.data() + at(owner, 0);
    for (int br = 0; br < blockRows_; ++br) {
      if (!cand[br]) continue;
      if (!intervals_.empty() && intervals_.back().second == br - 1)
        intervals_.back().second = br;
      else
        intervals_.emplace_back(br, br);
    }
    if (intervals_.empty()) return;
    // For each block the first candidate block from it on, and for a candidate block the
    // last block of its interval: a column's run of rows is cut into pieces in one step each.
    nextCandidate_.assign(blockRows_ + 1, blockRows_);
    for (const auto& [a, b] : intervals_)
      for (int br = a; br <= b; ++br) intervalEnd_[br] = b;
    for (int br = blockRows_ - 1; br >= 0; --br) nextCandidate_[br] = cand[br] ? br : nextCandidate_[br + 1];
    for (int slot = slotBegin_[owner]; slot < slotEnd_[owner]; ++slot) stampSlot(slot);
    // The walk over the players: ascending, and only a strictly larger (capped) total
    // displaces the holder so far.
    for (int c = 0; c < count_; ++c) {
      const size_t base = static_cast<size_t>(c) * height_;
      for (const auto& [a, b] : intervals_) {
        int32_t* acc = acc_.data() + base + static_cast<size_t>(a) * kBlockRows;
        int32_t* best = best_.data() + base + static_cast<size_t>(a) * kBlockRows;
        int32_t* holder = holder_.data() + base + static_cast<size_t>(a) * kBlockRows;
        kernels_.walk(acc, best, holder, (b - a + 1) * kBlockRows, owner);
      }
    }
  }

  // Adds the planet of `slot` to the accumulators of the rows of the current intervals, one
  // column after another. In one column the rows reached form one run, |dy| growing from the
  // middle outwards; the loops take the groups of rows the run touches and leave out, cell by
  // cell, what lies beyond the planet's reach.
  void stampSlot(int slot) {
    if (nextCandidate_[slotBlocks_[slot].first] > slotBlocks_[slot].second) return;  // not a candidate there
    const int32_t k = slotSource_[slot];
    const InfluenceSource& p = st_.sources[k];
    const Strength& str = st_.strengths[st_.strengthOf[k]];
    const int r = st_.reach;
    pieces_.clear();
    RunArgs where;
    where.x = p.x;
    where.y = p.y;
    where.reach = r;
    where.columnPoint = st_.point.data() + first_;
    where.reachRows = st_.reachRows.data();
    where.firstAtLeast = st_.firstAtLeast.data();
    where.lastPoint = st_.point[st_.n];
    BandRuns runs;
    kernels_.runs(where, runs);
    for (int c = 0; c < count_; ++c) {
      const int ax = runs.ax[c], ra = runs.ra[c], rb = runs.rb[c];
      if (ra > rb) continue;
      const int ga = ra / kBlockRows, gb = rb / kBlockRows;
      int g = nextCandidate_[ga];
      if (g > gb) continue;
      StampPiece piece{ax, c, 0, 0, ra, rb, rb + 1, rb};
      if (kernels_.usesDistanceTable && st_.nearRows[ax] >= 0) {  // the portable loops split the run
        piece.na = st_.atLeast(p.y - st_.nearRows[ax]);
        piece.nb = st_.atLeast(p.y + st_.nearRows[ax] + 1) - 1;
      }
      while (g <= gb) {
        piece.g0 = g;
        piece.g1 = std::min(intervalEnd_[g], gb);
        pieces_.push_back(piece);
        g = nextCandidate_[piece.g1 + 1];
      }
    }
    if (pieces_.empty()) return;
    StampArgs args;
    args.y = p.y;
    args.firstBelow = st_.atLeast(p.y + 1);
    args.reach2 = st_.reach2;
    args.clampAy = r + 1;
    args.s = st_.s;
    args.sE = st_.s * p.e;
    args.near = str.near.data();
    args.far = str.far.data();
    args.rowPoint = st_.pointAsFloat.data();
    args.dist = st_.dist.empty() ? nullptr : st_.dist.data();
    args.distRowLength = r + 1;
    const BandPlanes planes{acc_.data(), touched_.data(), height_, blockRows_};
    kernels_.stamp(args, st_.point.data(), planes, pieces_.data(), static_cast<int>(pieces_.size()));
  }

  void writeCells(int16_t* const* ownerCols, int16_t* const* strengthCols, TerritoryCounts& territory) {
    const int height = st_.n + 1;
    for (int br = 0; br < blockRows_; ++br) {
      if (!reached_[br]) continue;  // no planet reaches these cells: not counted
      const int j0 = br * kBlockRows, j1 = std::min(height - 1, j0 + kBlockRows - 1);
      if (decided_[br]) {
        const int leader = decided_[br];
        for (int c = 0; c < count_; ++c) {
          std::fill(ownerCols[first_ + c] + j0, ownerCols[first_ + c] + j1 + 1, static_cast<int16_t>(leader));
          std::fill(strengthCols[first_ + c] + j0, strengthCols[first_ + c] + j1 + 1,
                    static_cast<int16_t>(kStrengthCap));
        }
        territory[leader] += static_cast<int64_t>(j1 - j0 + 1) * count_;
        continue;
      }
      // Every cell some planet reaches is marked: either every race is a candidate, or the
      // leading race is, and its least above 0 means one of its planets covers the block.
      for (int c = 0; c < count_; ++c) {
        const size_t base = static_cast<size_t>(c) * height_;
        const int32_t* best = best_.data() + base;
        const int32_t* holder = holder_.data() + base;
        const unsigned touched = touched_[static_cast<size_t>(c) * blockRows_ + br];
        if (touched == 0) continue;
        int16_t* ownerCol = ownerCols[first_ + c];
        int16_t* strengthCol = strengthCols[first_ + c];
        if (touched == 0xFF) {  // the whole group, mostly one race's: written without tests
          bool oneHolder = true;
          for (int k = 0; k < kBlockRows; ++k) {
            ownerCol[j0 + k] = static_cast<int16_t>(holder[j0 + k]);
            strengthCol[j0 + k] = static_cast<int16_t>(std::min<int32_t>(best[j0 + k], kStrengthCap));
            oneHolder &= holder[j0 + k] == holder[j0];
          }
          if (oneHolder) {
            territory[holder[j0]] += kBlockRows;
            continue;
          }
          for (int k = 0; k < kBlockRows; ++k) ++territory[holder[j0 + k]];
          continue;
        }
        // Neighbouring cells mostly share their holder: counted as runs, the counters are not
        // read back after every cell.
        int runHolder = -1;
        int64_t run = 0;
        for (int j = j0; j <= j1; ++j) {
          if (!(touched >> (j - j0) & 1u)) continue;
          ownerCol[j] = static_cast<int16_t>(holder[j]);
          strengthCol[j] = static_cast<int16_t>(best[j] > kStrengthCap ? kStrengthCap : best[j]);
          if (holder[j] != runHolder) {
            if (runHolder >= 0) territory[runHolder] += run;
            runHolder = holder[j];
            run = 0;
          }
          ++run;
        }
        if (runHolder >= 0) territory[runHolder] += run;
      }
    }
    std::fill(best_.begin(), best_.end(), 0);
    std::fill(holder_.begin(), holder_.end(), 0);
    std::fill(touched_.begin(), touched_.end(), 0);
  }

  const Stamp& st_;
  const GridKernels& kernels_;
  const int height_;  // rows of the band's planes: whole groups
  const int blockRows_;
  const int blockStride_;  // blocks per owner in the bound planes: whole vectors
  // Per owner and block row (owner * blockStride_ + br): bounds of the owner's totals, kept at
  // the cap, whether one of its planets may reach the block, whether it is still a candidate
  // there.
  std::vector<int32_t> least_, most_;
  // (Flags are 16-bit: a char store could alias anything and would keep the compiler from
  // holding values in registers.)
  std::vector<int16_t> reaches_, candidate_;
  std::vector<int16_t> reached_;                 // per block row: some planet may reach one of its cells
  std::vector<int16_t> decided_;                 // per block row: the race holding all of it at full strength
  std::vector<int32_t> slotSource_;              // per slot: the source index
  std::vector<std::pair<int, int>> slotBlocks_;  // per slot: the first and last block it may reach
  std::array<int, kMaxPlayers + 1> slotBegin_{}, slotEnd_{};
  std::vector<std::pair<int, int>> intervals_;                   // blocks where the current owner is added up
  std::vector<StampPiece> pieces_;                               // what the slot being stamped adds to
  std::vector<int> nextCandidate_;                               // per block: the first candidate block from it on
  std::vector<int> intervalEnd_ = std::vector<int>(blockRows_);  // per candidate block: its interval's last
  // Planes of the band, cell (c, j) at c * height_ + j; touched has a bit per cell, byte
  // c * blockRows_ + j / 8.
  std::vector<int32_t> acc_;
  std::vector<int32_t> best_;
  std::vector<int32_t> holder_;
  std::vector<uint8_t> touched_;
  int first_ = 0, count_ = 0;
};
// Reports every tenth finished column, in order, as the rule's column loop would.
class ProgressSteps {
 public:
  ProgressSteps(const GridProgress& progress, int n) : progress_(progress), n_(n) {}
  void start() { report(0); }
  void doneThrough(int column) {
    for (; next_ <= column; next_ += 10) report(next_);
  }
  void finish() {
    doneThrough(n_);
    report(n_ + 1);
  }

 private:
  void report(int value) {
    if (progress_) progress_(value, n_ + 1);
  }
  const GridProgress& progress_;
  int n_;
  int next_ = 0;
};

// The grid's columns as the bands write them: each band only its own, so no two threads
// ever write one column.
struct GridColumns {
  GridColumns(model::InfluenceGrid& grid, int n) : owner(n + 1), strength(n + 1) {
    for (int i = 0; i <= n; ++i) {
      owner[i] = grid.ownerColumn(i);
      strength[i] = grid.strengthColumn(i);
    }
  }
  std::vector<int16_t*> owner, strength;
};

// The grid cut into bands of kBandColumns whole columns, the last one narrower.
struct Bands {
  explicit Bands(int n) : n(n), count((n + 1 + kBandColumns - 1) / kBandColumns) {}
  int first(int b) const { return b * kBandColumns; }
  int columns(int b) const { return std::min(kBandColumns, n + 1 - first(b)); }
  int last(int b) const { return first(b) + columns(b) - 1; }
  int n;
  int count;
};

// The bands shared out to threads (base/parallel), taken in ascending order. Each thread
// keeps one Band, whose planes serve it from band to band, and counts its cells apart; the
// calling thread reports progress as the finished bands close up from column 0.
class SharedBands {
 public:
  SharedBands(const Stamp& st, const Bands& bands, GridColumns& columns)
      : st_(st), bands_(bands), columns_(columns), done_(bands.count, 0) {}

  TerritoryCounts run(ProgressSteps& steps, int threads) {
    const std::thread::id caller = std::this_thread::get_id();
    int closed = 0;  // bands finished from column 0 on, as reported (calling thread only)
    base::forEachPiece(bands_.count, threads, [&](int b) {
      Worker& w = worker();
      w.band.compute(bands_.first(b), bands_.columns(b), columns_.owner.data(), columns_.strength.data(),
                     w.territory);
      {
        std::lock_guard lock(mutex_);
        done_[b] = 1;
      }
      if (std::this_thread::get_id() != caller) return;
      const int before = closed;
      {
        std::lock_guard lock(mutex_);
        while (closed < bands_.count && done_[closed]) ++closed;
      }
      if (closed > before) steps.doneThrough(bands_.last(closed - 1));
    });
    TerritoryCounts territory{};
    for (const auto& w : workers_)
      for (int r = 0; r <= kMaxPlayers; ++r) territory[r] += w->territory[r];
    return territory;
  }

 private:
  struct Worker {
    explicit Worker(const Stamp& st) : band(st) {}
    std::thread::id thread = std::this_thread::get_id();
    Band band;
    TerritoryCounts territory{};  // counted apart: neighbouring counters would share cache lines
  };

  // The calling thread's Worker, made on its first band.
  Worker& worker() {
    const std::thread::id self = std::this_thread::get_id();
    {
      std::lock_guard lock(mutex_);
      for (const auto& w : workers_)
        if (w->thread == self) return *w;
    }
    auto made = std::make_unique<Worker>(st_);  // outside the lock: its planes take a while
    std::lock_guard lock(mutex_);
    workers_.push_back(std::move(made));
    return *workers_.back();
  }

  const Stamp& st_;
  const Bands& bands_;
  GridColumns& columns_;
  std::mutex mutex_;
  std::vector<char> done_;                        // per band, under mutex_
  std::vector<std::unique_ptr<Worker>> workers_;  // under mutex_
};

// A thread pays for itself only with enough cells to add up: about this many pairs of a
// planet and a cell within its reach per thread (the large game at SOI 100 has about a
// million).
constexpr int64_t kPairsPerThread = 300000;

// Pairs of a planet and a cell within its reach, from each planet's square of reach.
int64_t pairsWithinReach(const Stamp& st) {
  int64_t pairs = 0;
  const int r = st.reach;
  for (const InfluenceSource& p : st.sources) {
    const int64_t cols = st.atLeast(p.x + r) - st.atLeast(p.x - (r - 1));
    const int64_t rows = st.atLeast(p.y + r) - st.atLeast(p.y - (r - 1));
    pairs += cols * rows * 785 / 1000;  // the disc within its square
  }
  return pairs;
}

// How many threads compute the grid: `forced` when above 0; else CORVANE_THREADS when the
// caller left the choice open (`asked` 0); else as many as the work pays for, at most `asked`
// (0: one per core). Never more than there are bands.
int threadCount(const Stamp& st, int asked, int forced, int bands) {
  int threads = forced;
  if (threads <= 0 && asked <= 0) threads = base::threadsFromEnvironment();
  if (threads <= 0) {
    int limit = asked > 0 ? asked : static_cast<int>(std::thread::hardware_concurrency());
    const int64_t byWork = 1 + pairsWithinReach(st) / kPairsPerThread;
    threads = static_cast<int>(std::min<int64_t>(std::max(limit, 1), byWork));
  }
  return std::clamp(threads, 1, bands);
}

void buildGrid(Game& game, const GridProgress& progress, int asked, int forced, GridKernel kernel) {
  const int n = game.geometry.gridCells < 0 ? 0 : game.geometry.gridCells;
  if (!tabledPathFits(game, n) && game.soiSetting >= 1) {
    buildInfluenceGridReference(game, progress);
    return;
  }

  model::InfluenceGrid grid(n);
  ProgressSteps steps(progress, n);
  steps.start();
  TerritoryCounts territory{};
  if (game.soiSetting >= 1) {  // below 1 nothing radiates: the grid stays empty
    Stamp st = prepare(game, n, kernel);
    const Bands bands(n);
    GridColumns columns(grid, n);
    // The tables are quick to make on one thread; sharing them would make every thread wait
    // for the slowest before the bands start.
    fillTables(st);
    territory = SharedBands(st, bands, columns).run(steps, threadCount(st, asked, forced, bands.count));
  }
  steps.finish();
  game.grid = std::move(grid);
  addTerritory(game, territory);
}

}  // namespace

namespace detail {

void buildInfluenceGridOn(Game& game, const GridProgress& progress, int threads, GridKernel kernel) {
  buildGrid(game, progress, threads, std::max(threads, 1), kernel);
}

}  // namespace detail

void buildInfluenceGrid(Game& game, const GridProgress& progress, int threads) {
  buildGrid(game, progress, threads, 0, GridKernel::Automatic);
}

}  // namespace corvane::analysis
