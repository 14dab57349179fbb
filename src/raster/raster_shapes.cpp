#include "raster/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "base/parallel.h"

namespace corvane::raster {

namespace {

constexpr double kFar = 1e9;  // beyond this a coordinate lies off any canvas

// A batch of shapes is painted in bands of this many rows, on one more thread for about every
// so many pixels it covers (starting a thread costs about as much as painting that many).
constexpr int kBandRows = 32;
constexpr double kPixelsPerThread = 400000;
// Runs of shapes of one colour whose mean radius (pixels) is below this are painted shape by
// shape, larger ones as their union.
constexpr double kSmallShape = 16;

// The columns whose pixel centres lie within distance `half` of cx along a row:
// first = ceil(cx - half - 0.5), last = floor(cx + half - 0.5).
inline void spanOf(double cx, double half, int& first, int& last) {
  first = static_cast<int>(std::ceil(cx - half - 0.5));
  last = static_cast<int>(std::floor(cx + half - 0.5));
}

// Pixels [first, last] of a row set to `colour` or (merge) OR-ed with it, four to a step: the
// discs of the scanners, the hab and the minerals fill some millions of pixels a redraw.
inline void fillSpan(QRgb* row, int first, int last, QRgb colour, bool merge) {
  QRgb* p = row + first;
  int n = last - first + 1;
  const uint64_t two = static_cast<uint64_t>(colour) * 0x100000001ull;
  if (merge) {
    for (; n >= 4; n -= 4, p += 4) {
      uint64_t v[2];
      std::memcpy(v, p, sizeof v);
      v[0] |= two;
      v[1] |= two;
      std::memcpy(p, v, sizeof v);
    }
    for (; n > 0; --n, ++p) *p |= colour;
  } else {
    const uint64_t four[2] = {two, two};
    for (; n >= 4; n -= 4, p += 4) std::memcpy(p, four, sizeof four);
    for (; n > 0; --n, ++p) *p = colour;
  }
}

// Calls paintSpan(y, first, last) for every row span of the shape on a canvas of `size` pixels
// in the rows [fromRow, toRow).
template <typename PaintSpan>
void forEachSpan(const RingShape& s, int size, int fromRow, int toRow, PaintSpan&& paintSpan) {
  if (!(s.outer >= 0) || !(std::fabs(s.cx) < kFar) || !(std::fabs(s.cy) < kFar) || !(s.outer < kFar)) return;
  const int top = std::max(fromRow, static_cast<int>(std::ceil(s.cy - s.outer - 0.5)));
  const int bottom = std::min(toRow - 1, static_cast<int>(std::floor(s.cy + s.outer - 0.5)));
  const double outer2 = s.outer * s.outer;
  const double inner2 = s.inner > 0 ? s.inner * s.inner : -1;
  for (int y = top; y <= bottom; ++y) {
    const double dy = y + 0.5 - s.cy;
    const double rest = outer2 - dy * dy;
    if (rest < 0) continue;
    int first, last;
    spanOf(s.cx, std::sqrt(rest), first, last);
    if (first > last) continue;
    const double restInner = inner2 - dy * dy;
    if (restInner > 0) {
      // A ring: the row's pixels strictly nearer than `inner` stay as they are.
      const double hi = std::sqrt(restInner);
      const int holeFirst = static_cast<int>(std::floor(s.cx - hi - 0.5)) + 1;  // first pixel inside the hole
      const int holeLast = static_cast<int>(std::ceil(s.cx + hi - 0.5)) - 1;
      if (holeFirst <= holeLast) {
        const int a = std::max(first, 0), b = std::min(holeFirst - 1, size - 1);
        if (a <= b) paintSpan(y, a, b);
        const int c = std::max(holeLast + 1, 0), d = std::min(last, size - 1);
        if (c <= d) paintSpan(y, c, d);
        continue;
      }
    }
    first = std::max(first, 0);
    last = std::min(last, size - 1);
    if (first <= last) paintSpan(y, first, last);
  }
}

}  // namespace

void ShapeBatch::add(const RingShape& shape, QRgb colour, bool merge) {
  shapes_.push_back({shape, colour, merge});
}

void ShapeBatch::flush(QImage& image) {
  if (shapes_.empty()) return;
  const int size = std::min(image.width(), image.height());
  uchar* bits = image.bits();  // detaches the image here, before any thread writes to it
  const qsizetype stride = image.bytesPerLine();
  auto rowAt = [&](int y) { return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride); };
  if (static_cast<int>(rows_.size()) < size) rows_.resize(static_cast<size_t>(size));
  // The rows [fromRow, toRow) of the shapes listed, in order: a run of large shapes of one
  // colour and pen mode as their union, a row at a time, so that every pixel is painted once;
  // a shape alone, or small ones, simply. `touched` collects the rows with spans.
  auto paintRows = [&](int fromRow, int toRow, std::span<const uint32_t> ids, std::vector<int>& touched) {
    auto queued = [&](size_t k) -> const Queued& { return shapes_[ids[k]]; };
    for (size_t first = 0; first < ids.size();) {
      const QRgb colour = queued(first).colour;
      const bool merge = queued(first).merge;
      size_t end = first + 1;
      while (end < ids.size() && queued(end).colour == colour && queued(end).merge == merge) ++end;
      // A run of small shapes is cheaper painted shape by shape than gathered: their spans
      // are short and rarely overlap.
      double radii = 0;
      for (size_t k = first; k < end; ++k) radii += std::max(queued(k).shape.outer, 0.0);
      if (end - first == 1 || radii < kSmallShape * static_cast<double>(end - first)) {
        for (size_t k = first; k < end; ++k)
          forEachSpan(queued(k).shape, size, fromRow, toRow,
                      [&](int y, int a, int b) { fillSpan(rowAt(y), a, b, colour, merge); });
        first = end;
        continue;
      }
      for (size_t k = first; k < end; ++k)
        forEachSpan(queued(k).shape, size, fromRow, toRow, [&](int y, int a, int b) {
          auto& spans = rows_[static_cast<size_t>(y)];
          if (spans.empty()) touched.push_back(y);
          spans.emplace_back(a, b);
        });
      for (int y : touched) {
        auto& spans = rows_[static_cast<size_t>(y)];
        std::sort(spans.begin(), spans.end());
        QRgb* row = rowAt(y);
        int a = spans[0].first, b = spans[0].second;
        for (size_t k = 1; k < spans.size(); ++k) {
          if (spans[k].first <= b + 1) {
            b = std::max(b, spans[k].second);
          } else {
            fillSpan(row, a, b, colour, merge);
            a = spans[k].first;
            b = spans[k].second;
          }
        }
        fillSpan(row, a, b, colour, merge);
        spans.clear();
      }
      touched.clear();
      first = end;
    }
  };
  // Rows are painted apart from one another, so a queue covering much of the canvas (the
  // scanner discs, the hab and mineral layers' discs) is shared out in bands of rows to
  // several threads, each band painting the shapes in their order.
  double area = 0;  // at most the pixels the shapes cover
  for (const Queued& q : shapes_)
    if (q.shape.outer > 0 && q.shape.outer < kFar)
      area += std::pow(std::min(2 * q.shape.outer + 1, static_cast<double>(size)), 2);
  const int bands = (size + kBandRows - 1) / kBandRows;
  const int threads = std::min(base::threadsFor(bands), static_cast<int>(area / kPixelsPerThread) + 1);
  if (threads <= 1) {
    ids_.resize(shapes_.size());
    for (size_t i = 0; i < shapes_.size(); ++i) ids_[i] = static_cast<uint32_t>(i);
    paintRows(0, size, ids_, touched_);
  } else {
    // Each band is given the shapes that reach its rows, in their order, so that thousands of
    // small shapes (the fleets' rings) are not each looked at by every band.
    if (bandShapes_.size() < static_cast<size_t>(bands)) bandShapes_.resize(static_cast<size_t>(bands));
    for (int b = 0; b < bands; ++b) bandShapes_[static_cast<size_t>(b)].clear();
    for (size_t i = 0; i < shapes_.size(); ++i) {
      const RingShape& r = shapes_[i].shape;
      if (!(r.outer >= 0) || !(std::fabs(r.cx) < kFar) || !(std::fabs(r.cy) < kFar) || !(r.outer < kFar)) continue;
      const double top = std::ceil(r.cy - r.outer - 0.5), bottom = std::floor(r.cy + r.outer - 0.5);
      if (bottom < 0 || top >= size || top > bottom) continue;
      const int first = static_cast<int>(std::max(top, 0.0)) / kBandRows;
      const int last = static_cast<int>(std::min(bottom, size - 1.0)) / kBandRows;
      for (int b = first; b <= last; ++b) bandShapes_[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
    }
    base::forEachPiece(bands, threads, [&](int band) {
      std::vector<int> touched;
      paintRows(band * kBandRows, std::min(size, (band + 1) * kBandRows), bandShapes_[static_cast<size_t>(band)],
                touched);
    });
  }
  shapes_.clear();
}

namespace {

// The end pixels of a thin line from (x1, y1) to (x2, y2) on a canvas of `size` pixels, the
// segment clipped to the canvas first (Liang-Barsky) so that a line to a gate far outside the
// view costs only its visible part; nothing when no part of it lies on the canvas.
std::optional<LineBatch::Ends> thinLineEnds(int size, double x1, double y1, double x2, double y2) {
  if (!(std::fabs(x1) < kFar && std::fabs(y1) < kFar && std::fabs(x2) < kFar && std::fabs(y2) < kFar))
    return std::nullopt;
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double lo = -0.5, hi = size - 0.5;
  auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!clip(-dx, x1 - lo) || !clip(dx, hi - x1) || !clip(-dy, y1 - lo) || !clip(dy, hi - y1)) return std::nullopt;
  return LineBatch::Ends{static_cast<int>(std::floor(x1 + t0 * dx)), static_cast<int>(std::floor(y1 + t0 * dy)),
                         static_cast<int>(std::floor(x1 + t1 * dx)), static_cast<int>(std::floor(y1 + t1 * dy))};
}

}  // namespace

void drawThinLine(QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge) {
  const int size = std::min(image.width(), image.height());
  const std::optional<LineBatch::Ends> ends = thinLineEnds(size, x1, y1, x2, y2);
  if (!ends) return;
  int ax = ends->ax, ay = ends->ay;
  const int bx = ends->bx, by = ends->by;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  // Bresenham between the two end pixels.
  const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const int ex = std::abs(bx - ax), ey = -std::abs(by - ay);
  int err = ex + ey;
  for (;;) {
    if (ax >= 0 && ay >= 0 && ax < size && ay < size) {
      QRgb* p = reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(ay) * stride) + ax;
      *p = merge ? (*p | colour) : colour;
    }
    if (ax == bx && ay == by) break;
    const int e2 = 2 * err;
    if (e2 >= ey) {
      err += ey;
      ax += sx;
    }
    if (e2 <= ex) {
      err += ex;
      ay += sy;
    }
  }
}

}  // namespace corvane::raster

namespace corvane::raster {

void LineBatch::add(const QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge) {
  const std::optional<Ends> ends = thinLineEnds(std::min(image.width(), image.height()), x1, y1, x2, y2);
  if (ends) lines_.push_back({*ends, colour, merge});
}

namespace {

// The pixels of the thin line between end pixels `e` in the rows [fromRow, toRow), plot(p)
// for each on the canvas: the very pixels drawThinLine's Bresenham steps through. Along the
// longer axis (A pixels, the shorter B, A >= B) every step moves on; the k-th pixel from the
// start lies floor((2Bk + A) / 2A) pixels along the shorter axis (the step is taken once
// A (2m + 1) <= 2B k). So the steps whose pixels lie in the rows are found without walking
// up to them.
template <typename Plot>
void walkLineRows(const LineBatch::Ends& e, int size, int fromRow, int toRow, Plot plot, uchar* bits,
                  qsizetype stride) {
  const int sx = e.ax < e.bx ? 1 : -1, sy = e.ay < e.by ? 1 : -1;
  const int64_t dx = std::abs(e.bx - e.ax), dy = std::abs(e.by - e.ay);
  // The rows as distances from the start along y, [first, last].
  const int64_t first = sy > 0 ? fromRow - e.ay : e.ay - (toRow - 1);
  const int64_t last = sy > 0 ? toRow - 1 - e.ay : e.ay - fromRow;
  auto put = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < size && y < size)
      plot(reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride) + x);
  };
  if (dx >= dy) {
    // Along x; m_k = floor((2 dy k + dx) / (2 dx)) rows down after k steps.
    const int64_t lo = std::max<int64_t>(first, 0), hi = std::min<int64_t>(last, dy);
    if (lo > hi) return;
    int64_t k0 = 0, k1 = dx;
    if (dy > 0) {
      // The first step at row lo: A (2 lo - 1) <= 2 B k; the last at row hi: 2 B k < A (2 hi + 1).
      if (lo > 0) k0 = (dx * (2 * lo - 1) + 2 * dy - 1) / (2 * dy);
      k1 = std::min<int64_t>(dx, (dx * (2 * hi + 1) + 2 * dy - 1) / (2 * dy) - 1);
    }
    const int64_t twoA = 2 * dx;
    int64_t t = 2 * dy * k0 + dx;
    int64_t m = twoA > 0 ? t / twoA : 0;
    int64_t r = twoA > 0 ? t % twoA : 0;
    for (int64_t k = k0; k <= k1; ++k) {
      put(e.ax + sx * k, e.ay + sy * m);
      r += 2 * dy;
      const int64_t carry = r >= twoA;
      m += carry;
      r -= carry * twoA;
    }
  } else {
    // Along y; n_k = floor((2 dx k + dy) / (2 dy)) columns across after k steps.
    const int64_t k0 = std::max<int64_t>(first, 0), k1 = std::min<int64_t>(last, dy);
    if (k0 > k1) return;
    const int64_t twoB = 2 * dy;
    const int64_t t = 2 * dx * k0 + dy;
    int64_t n = t / twoB, r = t % twoB;
    for (int64_t k = k0; k <= k1; ++k) {
      put(e.ax + sx * n, e.ay + sy * k);
      r += 2 * dx;
      const int64_t carry = r >= twoB;
      n += carry;
      r -= carry * twoB;
    }
  }
}

// Lines are painted in bands of this many rows, on one more thread for about every so many
// pixels they cover.
constexpr int kLineBandRows = 32;
constexpr int64_t kLinePixelsPerThread = 200000;

}  // namespace

void LineBatch::flush(QImage& image) {
  if (lines_.empty()) return;
  const int size = std::min(image.width(), image.height());
  uchar* bits = image.bits();  // detaches the image here, before any thread writes to it
  const qsizetype stride = image.bytesPerLine();
  // Each pixel ends as the last line over it left it; that holds row by row too, so bands of
  // rows are painted apart, each through the lines in order.
  auto paintRows = [&](int fromRow, int toRow) {
    for (const Queued& q : lines_) {
      if (std::max(q.ends.ay, q.ends.by) < fromRow || std::min(q.ends.ay, q.ends.by) >= toRow) continue;
      const QRgb colour = q.colour;
      if (q.merge)
        walkLineRows(
            q.ends, size, fromRow, toRow, [colour](QRgb* p) { *p |= colour; }, bits, stride);
      else
        walkLineRows(
            q.ends, size, fromRow, toRow, [colour](QRgb* p) { *p = colour; }, bits, stride);
    }
  };
  int64_t pixels = 0;
  for (const Queued& q : lines_)
    pixels += 1 + std::max(std::abs(q.ends.bx - q.ends.ax), std::abs(q.ends.by - q.ends.ay));
  const int bands = (size + kLineBandRows - 1) / kLineBandRows;
  const int threads =
      static_cast<int>(std::min<int64_t>(base::threadsFor(bands), pixels / kLinePixelsPerThread + 1));
  if (threads <= 1)
    paintRows(0, size);
  else
    base::forEachPiece(bands, threads, [&](int band) {
      paintRows(band * kLineBandRows, std::min(size, (band + 1) * kLineBandRows));
    });
  lines_.clear();
}

}  // namespace corvane::raster
