#include "toolkit/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/parallel.h"

namespace corvane::toolkit {

namespace {

constexpr double kFar = 1e9;  // beyond this a coordinate lies off any canvas

// A batch of shapes is painted in bands of this many rows, on one more thread for about every
// so many pixels it covers (starting a thread costs about as much as painting that many).
constexpr int kBandRows = 32;
constexpr double kPixelsPerThread = 400000;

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
  // The rows [fromRow, toRow) of the shapes in order: a run of shapes of one colour and pen
  // mode as their union, a row at a time, so that every pixel is painted once; a shape alone
  // simply. `touched` collects the rows with spans.
  auto paintRows = [&](int fromRow, int toRow, std::vector<int>& touched) {
    for (size_t first = 0; first < shapes_.size();) {
      const QRgb colour = shapes_[first].colour;
      const bool merge = shapes_[first].merge;
      size_t end = first + 1;
      while (end < shapes_.size() && shapes_[end].colour == colour && shapes_[end].merge == merge) ++end;
      if (end - first == 1) {
        forEachSpan(shapes_[first].shape, size, fromRow, toRow,
                    [&](int y, int a, int b) { fillSpan(rowAt(y), a, b, colour, merge); });
        first = end;
        continue;
      }
      for (size_t k = first; k < end; ++k)
        forEachSpan(shapes_[k].shape, size, fromRow, toRow, [&](int y, int a, int b) {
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
  const int threads = std::min(threadsFor(bands), static_cast<int>(area / kPixelsPerThread) + 1);
  if (threads <= 1) {
    paintRows(0, size, touched_);
  } else {
    forEachPiece(bands, threads, [&](int band) {
      std::vector<int> touched;
      paintRows(band * kBandRows, std::min(size, (band + 1) * kBandRows), touched);
    });
  }
  shapes_.clear();
}

void drawThinLine(QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge) {
  if (!(std::fabs(x1) < kFar && std::fabs(y1) < kFar && std::fabs(x2) < kFar && std::fabs(y2) < kFar)) return;
  const int size = std::min(image.width(), image.height());
  // Clip the segment to the canvas (Liang-Barsky) so a line to a gate far outside the view
  // costs only its visible part.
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
  if (!clip(-dx, x1 - lo) || !clip(dx, hi - x1) || !clip(-dy, y1 - lo) || !clip(dy, hi - y1)) return;
  int ax = static_cast<int>(std::floor(x1 + t0 * dx)), ay = static_cast<int>(std::floor(y1 + t0 * dy));
  int bx = static_cast<int>(std::floor(x1 + t1 * dx)), by = static_cast<int>(std::floor(y1 + t1 * dy));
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

}  // namespace corvane::toolkit
