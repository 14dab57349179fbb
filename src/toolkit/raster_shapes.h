// Filled discs, rings and thin lines written straight into a 32-bit image's scan lines,
// copied or OR-ed (merge). Circles of one colour and pen mode are collected and painted as
// their union a row at a time: painting a set of pixels in one colour gives the same image
// in any order, in copy mode and in merge mode alike (OR-ing a colour twice is OR-ing it once).
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace corvane::toolkit {

struct RingShape {
  double cx = 0, cy = 0;  // centre, pixels
  double outer = 0;       // pixels with centres within `outer` ...
  double inner = -1;      // ... and beyond `inner` (negative: the whole disc)
};

class ShapeBatch {
 public:
  // Queues a shape in `colour`; a shape of another colour or pen mode first paints the queue.
  void add(QImage& image, const RingShape& shape, QRgb colour, bool merge);
  // Paints whatever is queued.
  void flush(QImage& image);
  bool empty() const { return shapes_.empty(); }

 private:
  std::vector<RingShape> shapes_;
  QRgb colour_ = 0;
  bool merge_ = false;
  // Per row the column spans [first, last] of the queued shapes; reused between flushes.
  std::vector<std::vector<std::pair<int, int>>> rows_;
  std::vector<int> touched_;
};

// A line one pixel wide from (x1, y1) to (x2, y2), pixels, both ends included, clipped.
void drawThinLine(QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge);

}  // namespace corvane::toolkit
