// Filled discs, rings and thin lines written straight into a 32-bit image's scan lines,
// copied or OR-ed (merge). Circles are queued and painted together: consecutive ones of one
// colour and pen mode as their union a row at a time (painting a set of pixels in one colour
// gives the same image in any order, in copy mode and in merge mode alike: OR-ing a colour
// twice is OR-ing it once).
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace corvane::raster {

struct RingShape {
  double cx = 0, cy = 0;  // centre, pixels
  double outer = 0;       // pixels with centres within `outer` ...
  double inner = -1;      // ... and beyond `inner` (negative: the whole disc)
};

class ShapeBatch {
 public:
  // Queues a shape in `colour`, copied or merged.
  void add(const RingShape& shape, QRgb colour, bool merge);
  // Paints whatever is queued, in order.
  void flush(QImage& image);
  bool empty() const { return shapes_.empty(); }

 private:
  struct Queued {
    RingShape shape;
    QRgb colour;
    bool merge;
  };
  std::vector<Queued> shapes_;
  // Per row the column spans [first, last] of a run of shapes; reused between flushes.
  std::vector<std::vector<std::pair<int, int>>> rows_;
  std::vector<int> touched_;
  // The shapes painted: all of them in their order, or those of each band of rows.
  std::vector<uint32_t> ids_;
  std::vector<std::vector<uint32_t>> bandShapes_;
};

// A line one pixel wide from (x1, y1) to (x2, y2), pixels, both ends included, clipped.
void drawThinLine(QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge);

// Thin lines queued and painted together, each exactly as drawThinLine draws it, in order: in
// bands of rows on several threads when they are many (the stargate networks).
class LineBatch {
 public:
  // The end pixels of a line once clipped to the canvas.
  struct Ends {
    int ax, ay, bx, by;
  };
  void add(const QImage& image, double x1, double y1, double x2, double y2, QRgb colour, bool merge);
  void flush(QImage& image);
  bool empty() const { return lines_.empty(); }

 private:
  struct Queued {
    Ends ends;
    QRgb colour;
    bool merge;
  };
  std::vector<Queued> lines_;
};

}  // namespace corvane::raster
