#include "analysis/influence_grid_kernels.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANE_HAVE_AVX2_KERNELS 1
#endif

namespace corvane::analysis::detail {

namespace {

// Rounds a far-zone total, never negative and far below 2^52, to a whole number, halves to
// even: adding 2^52 leaves no fraction bits, so the addition itself rounds as the rule's
// rounding does, and taking 2^52 off again is exact.
constexpr double kNoFraction = 4503599627370496.0;  // 2^52

inline int32_t roundedFarTotal(double far, int32_t acc) {
  return static_cast<int32_t>((far + static_cast<double>(acc) + kNoFraction) - kNoFraction);
}

// Marks rows a..b of a column as touched.
void markTouched(uint8_t* touched, int a, int b) {
  for (int g = a / kGroupRows; g <= b / kGroupRows; ++g) {
    const int from = std::max(a - g * kGroupRows, 0), to = std::min(b - g * kGroupRows, kGroupRows - 1);
    touched[g] = static_cast<uint8_t>(touched[g] | (((2u << to) - 1) & ~((1u << from) - 1)));
  }
}

// Rows lo..hi of a column, all in the near zone (kNear) or all in the far zone, |dy| taken
// as y - point on rows before `mid` (at or above the planet) and point - y after.
template <bool kNear>
void addRows(const StampArgs& a, const uint16_t* __restrict distRow, const int32_t* __restrict point,
             int32_t* __restrict acc, int lo, int hi, int mid) {
  auto add = [&](int j, uint32_t ay) {
    const int d = distRow[ay];
    if constexpr (kNear)
      acc[j] += a.near[d];
    else
      acc[j] = roundedFarTotal(a.far[d - a.s - 1], acc[j]);
  };
  const int m = std::min(hi, mid - 1);
  for (int j = lo; j <= m; ++j) add(j, static_cast<uint32_t>(a.y - point[j]));
  for (int j = std::max(lo, mid); j <= hi; ++j) add(j, static_cast<uint32_t>(point[j] - a.y));
}

// The run's rows are known to be within reach, and which of them lie in the near zone, so
// the loops need no test per cell. Within one planet every cell is visited once, so the
// order of the parts does not matter.
void stampPortable(const StampArgs& a, const int32_t* point, const BandPlanes& planes, const StampPiece* pieces,
                   int count) {
  for (const StampPiece* piece = pieces; piece != pieces + count; ++piece) {
    const uint16_t* distRow = a.dist + static_cast<size_t>(piece->ax) * a.distRowLength;
    int32_t* acc = planes.acc + static_cast<size_t>(piece->column) * planes.height;
    const int from = std::max(piece->ra, piece->g0 * kGroupRows);
    const int to = std::min(piece->rb, piece->g1 * kGroupRows + kGroupRows - 1);
    if (from > to) continue;
    markTouched(planes.touched + static_cast<size_t>(piece->column) * planes.groups, from, to);
    const int mid = a.firstBelow;
    const int na = std::max(piece->na, from), nb = std::min(piece->nb, to);
    if (na > nb) {
      addRows<false>(a, distRow, point, acc, from, to, mid);
    } else {
      addRows<false>(a, distRow, point, acc, from, na - 1, mid);
      addRows<true>(a, distRow, point, acc, na, nb, mid);
      addRows<false>(a, distRow, point, acc, nb + 1, to, mid);
    }
  }
}

void runsPortable(const RunArgs& a, BandRuns& out) {
  for (int c = 0; c < kGroupRows; ++c) {
    const int32_t ax = std::min(std::abs(a.x - a.columnPoint[c]), a.reach);
    const int32_t rows = a.reachRows[ax];
    out.ax[c] = ax;
    out.ra[c] = a.firstAtLeast[std::clamp(a.y - rows, 0, a.lastPoint + 1)];
    out.rb[c] = rows < 0 ? -1 : a.firstAtLeast[std::clamp(a.y + rows + 1, 0, a.lastPoint + 1)] - 1;
  }
}

void boundPortable(const BoundArgs& a, const int32_t* top, const int32_t* bottom, int32_t* most, int32_t* least,
                   int b0, int b1) {
  for (int b = b0; b <= b1; ++b) {
    const int32_t ayNear = std::min(std::max(0, std::max(top[b] - a.y, a.y - bottom[b])), a.clampAy);
    if (a.nearAx2p1 + ayNear * ayNear > a.reach2) continue;
    most[b] = std::min(most[b] + a.most[a.nearDistRow[ayNear]], kKeptTotalCap);
    const int32_t ayFar = std::min(std::max(a.y - top[b], bottom[b] - a.y), a.clampAy);
    if (a.farAx2p1 + ayFar * ayFar > a.reach2) continue;
    least[b] = std::min(least[b] + a.least[a.farDistRow[ayFar]], kKeptTotalCap);
  }
}

void walkPortable(int32_t* __restrict acc, int32_t* __restrict best, int32_t* __restrict holder, int cells,
                  int32_t owner) {
  for (int cell = 0; cell < cells; ++cell) {
    const int32_t v = std::min(acc[cell], kKeptTotalCap);
    const bool wins = v > best[cell];
    best[cell] = wins ? v : best[cell];
    holder[cell] = wins ? owner : holder[cell];
    acc[cell] = 0;
  }
}

}  // namespace

const GridKernels& portableKernels() {
  static const GridKernels k{runsPortable, stampPortable, boundPortable, walkPortable, true};
  return k;
}

#ifdef CORVANE_HAVE_AVX2_KERNELS

namespace {

// The rounded distance D = round(sqrt(c)) of eight cells, c = ax^2 + ay^2 + 1 within reach
// (below 2^20), as a float: the float root is within half a float step of the true one, and
// below 1024 that is closer than any root of a whole number comes to a half, so rounding it
// gives D.
__attribute__((target("avx2"))) inline __m256 roundedDistance(__m256 c) {
  return _mm256_round_ps(_mm256_sqrt_ps(c), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
}

// Four far-zone totals: the kept total as a double plus the planet's g(D) * E, rounded.
__attribute__((target("avx2"))) inline __m128i farTotals(__m128i acc, __m128i farIndex, __m128i farLanes,
                                                         const double* far) {
  const __m256d mask = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(farLanes));
  const __m256d f = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), far, farIndex, mask, 8);
  const __m256d big = _mm256_set1_pd(kNoFraction);
  __m256d v = _mm256_add_pd(f, _mm256_cvtepi32_pd(acc));
  v = _mm256_sub_pd(_mm256_add_pd(v, big), big);
  v = _mm256_min_pd(v, _mm256_set1_pd(kKeptTotalCap));
  return _mm256_cvtpd_epi32(v);
}

// The distance arithmetic is done in single precision, exactly: every |dy|, every
// ax^2 + ay^2 + 1 within reach and every point is a whole number below 2^24.
__attribute__((target("avx2"))) void stampAvx2(const StampArgs& a, const int32_t*, const BandPlanes& planes,
                                               const StampPiece* pieces, int count) {
  const __m256 y = _mm256_set1_ps(static_cast<float>(a.y));
  const __m256 clampAy = _mm256_set1_ps(static_cast<float>(a.clampAy));
  const __m256 reach2 = _mm256_set1_ps(static_cast<float>(a.reach2));
  const __m256 s = _mm256_set1_ps(static_cast<float>(a.s));
  const __m256 sE = _mm256_set1_ps(static_cast<float>(a.sE));
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256i farFrom = _mm256_set1_epi32(a.s + 1);
  const __m256i cap = _mm256_set1_epi32(kKeptTotalCap);
  const __m256i low16 = _mm256_set1_epi32(0xFFFF);
  const int* near = reinterpret_cast<const int*>(a.near);
  // floor(s * E / D) from a single-precision quotient where s * E is below 2^24: the quotient
  // is then within half a float step of the true one, closer than the next whole number above
  // it lies, so truncating gives the whole-number quotient. Else the table.
  const bool byDivision = a.sE < (1 << 24);
  for (const StampPiece* piece = pieces; piece != pieces + count; ++piece) {
    const __m256 ax2p1 = _mm256_set1_ps(static_cast<float>(piece->ax * piece->ax + 1));
    int32_t* acc = planes.acc + static_cast<size_t>(piece->column) * planes.height;
    uint8_t* touched = planes.touched + static_cast<size_t>(piece->column) * planes.groups;
    for (int g = piece->g0; g <= piece->g1; ++g) {
      const int j = g * kGroupRows;
      const __m256 ay =
          _mm256_min_ps(_mm256_and_ps(_mm256_sub_ps(_mm256_loadu_ps(a.rowPoint + j), y), magnitude), clampAy);
      const __m256 c = _mm256_add_ps(_mm256_mul_ps(ay, ay), ax2p1);
      const __m256 in = _mm256_cmp_ps(c, reach2, _CMP_LE_OQ);
      const int inBits = _mm256_movemask_ps(in);
      if (inBits == 0) continue;
      touched[g] = static_cast<uint8_t>(touched[g] | inBits);
      const __m256 d = roundedDistance(c);
      const __m256i farLanes = _mm256_castps_si256(_mm256_and_ps(in, _mm256_cmp_ps(d, s, _CMP_GT_OQ)));
      const __m256i nearLanes = _mm256_andnot_si256(farLanes, _mm256_castps_si256(in));
      __m256i add;
      if (byDivision) {
        add = _mm256_and_si256(_mm256_min_epi32(_mm256_cvttps_epi32(_mm256_div_ps(sE, d)), cap), nearLanes);
      } else {
        // near[] holds 16-bit values: read 32 bits at each and keep the low half.
        add = _mm256_and_si256(
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), near, _mm256_cvtps_epi32(d), nearLanes, 2), low16);
      }
      __m256i* cell = reinterpret_cast<__m256i*>(acc + j);
      const __m256i total = _mm256_loadu_si256(cell);
      __m256i out = _mm256_min_epi32(_mm256_add_epi32(total, add), cap);
      if (!_mm256_testz_si256(farLanes, farLanes)) {
        const __m256i farIndex = _mm256_sub_epi32(_mm256_cvtps_epi32(d), farFrom);
        const __m128i lo = farTotals(_mm256_castsi256_si128(total), _mm256_castsi256_si128(farIndex),
                                     _mm256_castsi256_si128(farLanes), a.far);
        const __m128i hi = farTotals(_mm256_extracti128_si256(total, 1), _mm256_extracti128_si256(farIndex, 1),
                                     _mm256_extracti128_si256(farLanes, 1), a.far);
        out = _mm256_blendv_epi8(out, _mm256_set_m128i(hi, lo), farLanes);
      }
      _mm256_storeu_si256(cell, out);
    }
  }
}

__attribute__((target("avx2"))) void boundAvx2(const BoundArgs& a, const int32_t* top, const int32_t* bottom,
                                               int32_t* most, int32_t* least, int b0, int b1) {
  const __m256i y = _mm256_set1_epi32(a.y);
  const __m256 nearAx2p1 = _mm256_set1_ps(static_cast<float>(a.nearAx2p1));
  const __m256 farAx2p1 = _mm256_set1_ps(static_cast<float>(a.farAx2p1));
  const __m256i clampAy = _mm256_set1_epi32(a.clampAy);
  const __m256 reach2 = _mm256_set1_ps(static_cast<float>(a.reach2));
  const __m256 s = _mm256_set1_ps(static_cast<float>(a.s));
  const __m256 sE = _mm256_set1_ps(static_cast<float>(a.sE));
  const __m256i cap = _mm256_set1_epi32(kKeptTotalCap);
  const __m256i low16 = _mm256_set1_epi32(0xFFFF);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i mostBeyondS = _mm256_set1_epi32(a.most[a.s + 1]);
  const int* mostTable = reinterpret_cast<const int*>(a.most);
  const int* leastTable = reinterpret_cast<const int*>(a.least);
  const bool byDivision = a.sE < (1 << 24);  // as in stampAvx2
  // The tables of blocks are padded to whole vectors: the lanes past b1 are masked off.
  for (int b = b0; b <= b1; b += kGroupRows) {
    const __m256 lanes = _mm256_castsi256_ps(
        _mm256_cmpgt_epi32(_mm256_set1_epi32(b1 - b + 1), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + b));
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + b));
    const __m256i ayNear =
        _mm256_max_epi32(zero, _mm256_max_epi32(_mm256_sub_epi32(t, y), _mm256_sub_epi32(y, u)));
    const __m256i ayFar = _mm256_max_epi32(_mm256_sub_epi32(y, t), _mm256_sub_epi32(u, y));
    const __m256 nearY = _mm256_cvtepi32_ps(_mm256_min_epi32(ayNear, clampAy));
    const __m256 farY = _mm256_cvtepi32_ps(_mm256_min_epi32(ayFar, clampAy));
    const __m256 cNear = _mm256_add_ps(_mm256_mul_ps(nearY, nearY), nearAx2p1);
    const __m256 cFar = _mm256_add_ps(_mm256_mul_ps(farY, farY), farAx2p1);
    const __m256 nearIn = _mm256_and_ps(lanes, _mm256_cmp_ps(cNear, reach2, _CMP_LE_OQ));
    if (_mm256_testz_ps(nearIn, nearIn)) continue;
    // The farthest cells are reached only where the nearest are.
    const __m256 farIn = _mm256_and_ps(nearIn, _mm256_cmp_ps(cFar, reach2, _CMP_LE_OQ));
    const __m256 dNear = roundedDistance(cNear), dFar = roundedDistance(cFar);
    const __m256 farZone = _mm256_or_ps(_mm256_and_ps(nearIn, _mm256_cmp_ps(dNear, s, _CMP_GT_OQ)),
                                        _mm256_and_ps(farIn, _mm256_cmp_ps(dFar, s, _CMP_GT_OQ)));
    __m256i mostAdd, leastAdd;
    if (byDivision && _mm256_testz_ps(farZone, farZone)) {
      // Both corners in the near zone, where the contributions fall with D: the least up to
      // D is the contribution at D, and the most from D on is the larger of the contribution
      // at D and the far zone's most (what the tables hold there).
      const __m256i qNear = _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_div_ps(sE, dNear)), cap);
      const __m256i qFar = _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_div_ps(sE, dFar)), cap);
      mostAdd = _mm256_and_si256(_mm256_max_epi32(qNear, mostBeyondS), _mm256_castps_si256(nearIn));
      leastAdd = _mm256_and_si256(qFar, _mm256_castps_si256(farIn));
    } else {
      // 16-bit tables: read 32 bits at each entry and keep the low half.
      mostAdd = _mm256_and_si256(
          _mm256_mask_i32gather_epi32(zero, mostTable, _mm256_cvtps_epi32(dNear), _mm256_castps_si256(nearIn), 2),
          low16);
      leastAdd = _mm256_and_si256(
          _mm256_mask_i32gather_epi32(zero, leastTable, _mm256_cvtps_epi32(dFar), _mm256_castps_si256(farIn), 2),
          low16);
    }
    __m256i* m = reinterpret_cast<__m256i*>(most + b);
    __m256i* l = reinterpret_cast<__m256i*>(least + b);
    _mm256_storeu_si256(m, _mm256_min_epi32(_mm256_add_epi32(_mm256_loadu_si256(m), mostAdd), cap));
    _mm256_storeu_si256(l, _mm256_min_epi32(_mm256_add_epi32(_mm256_loadu_si256(l), leastAdd), cap));
  }
}

__attribute__((target("avx2"))) void runsAvx2(const RunArgs& a, BandRuns& out) {
  const __m256i ax = _mm256_min_epi32(
      _mm256_abs_epi32(_mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a.columnPoint)),
                                        _mm256_set1_epi32(a.x))),
      _mm256_set1_epi32(a.reach));
  const __m256i rows = _mm256_i32gather_epi32(a.reachRows, ax, 4);
  const __m256i y = _mm256_set1_epi32(a.y);
  const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi32(a.lastPoint + 1);
  const __m256i low = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(y, rows), zero), last);
  const __m256i high = _mm256_min_epi32(
      _mm256_max_epi32(_mm256_add_epi32(_mm256_add_epi32(y, rows), _mm256_set1_epi32(1)), zero), last);
  const __m256i ra = _mm256_i32gather_epi32(a.firstAtLeast, low, 4);
  const __m256i none = _mm256_cmpgt_epi32(zero, rows);  // out of reach: rb -1
  const __m256i rb = _mm256_or_si256(
      _mm256_sub_epi32(_mm256_i32gather_epi32(a.firstAtLeast, high, 4), _mm256_set1_epi32(1)), none);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.ax), ax);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.ra), ra);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.rb), rb);
}

__attribute__((target("avx2"))) void walkAvx2(int32_t* acc, int32_t* best, int32_t* holder, int cells,
                                              int32_t owner) {
  const __m256i who = _mm256_set1_epi32(owner);
  const __m256i cap = _mm256_set1_epi32(kKeptTotalCap);
  const __m256i zero = _mm256_setzero_si256();
  for (int cell = 0; cell < cells; cell += kGroupRows) {
    __m256i* a = reinterpret_cast<__m256i*>(acc + cell);
    __m256i* b = reinterpret_cast<__m256i*>(best + cell);
    __m256i* h = reinterpret_cast<__m256i*>(holder + cell);
    const __m256i v = _mm256_min_epi32(_mm256_loadu_si256(a), cap), was = _mm256_loadu_si256(b);
    const __m256i wins = _mm256_cmpgt_epi32(v, was);
    _mm256_storeu_si256(b, _mm256_max_epi32(v, was));
    _mm256_storeu_si256(h, _mm256_blendv_epi8(_mm256_loadu_si256(h), who, wins));
    _mm256_storeu_si256(a, zero);
  }
}

}  // namespace

bool avx2Available() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

const GridKernels& avx2Kernels() {
  static const GridKernels k{runsAvx2, stampAvx2, boundAvx2, walkAvx2, false};
  return k;
}

#else

bool avx2Available() { return false; }
const GridKernels& avx2Kernels() { return portableKernels(); }

#endif

}  // namespace corvane::analysis::detail
