#include "raster/raster_shapes.h"

#include <gtest/gtest.h>

#include <set>

#include "raster/raster_canvas.h"

namespace corvane::raster {
using toolkit::Colour;
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels lit(const QImage& img) {
  Pixels out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xffffff) != 0) out.emplace(x, y);
  return out;
}

QImage blank(int size) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

TEST(ThinLine, EndsIncludedAndClippedToTheCanvas) {
  QImage img = blank(50);
  drawThinLine(img, 10.5, 10.5, 20.5, 10.5, qRgb(255, 0, 0), false);
  Pixels expected;
  for (int x = 10; x <= 20; ++x) expected.emplace(x, 10);
  EXPECT_EQ(lit(img), expected);

  // A line from far outside crosses the canvas: only its visible part, no crash.
  QImage far = blank(50);
  drawThinLine(far, -1e6, 25.5, 1e6, 25.5, qRgb(0, 255, 0), false);
  EXPECT_EQ(lit(far).size(), 50u);
  QImage nowhere = blank(50);
  drawThinLine(nowhere, -100, -100, -10, -50, qRgb(0, 255, 0), false);
  drawThinLine(nowhere, 0, 0, 1e300, 1e300, qRgb(0, 255, 0), false);
  EXPECT_TRUE(lit(nowhere).empty());
}

TEST(ShapeBatch, UnionEqualsPaintingOneByOne) {
  // Overlapping discs and rings of one colour, in merge mode over a coloured background:
  // the union painted once gives the same image as each shape painted alone.
  const std::vector<RingShape> shapes = {{20, 20, 12, -1}, {28, 24, 10, 6}, {5, 40, 8, -1}, {30, 30, 0.4, -1}};
  for (bool merge : {false, true}) {
    QImage together = blank(60), alone = blank(60);
    together.fill(qRgb(0, 0, 128));
    alone.fill(qRgb(0, 0, 128));
    ShapeBatch batch;
    for (const auto& s : shapes) batch.add(s, qRgb(255, 255, 0), merge);
    batch.flush(together);
    for (const auto& s : shapes) {
      ShapeBatch one;
      one.add(s, qRgb(255, 255, 0), merge);
      one.flush(alone);
    }
    EXPECT_EQ(together, alone) << merge;
  }
}

// Shapes of several colours and both pen modes queued together, enough of them to cover the
// canvas many times over (painted in bands of rows on several threads where the machine has
// them): the same image as each shape painted alone, in order.
TEST(ShapeBatch, AQueueOfManyColoursIsItsShapesInOrder) {
  constexpr int kSide = 600;
  uint32_t seed = 4242;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(16, 16, 200)};
  struct Shape {
    RingShape ring;
    QRgb colour;
    bool merge;
  };
  std::vector<Shape> shapes;
  for (int k = 0; k < 400; ++k) {
    const double outer = 2 + next() % 120;
    const double inner = next() % 3 == 0 ? outer - 1 - next() % 8 : -1;
    // Runs of one colour and mode, as the layers draw them.
    const size_t c = static_cast<size_t>((k / 7) % 3);
    shapes.push_back(
        {{static_cast<double>(next() % 700) - 50, static_cast<double>(next() % 700) - 50, outer, inner},
         colours[c],
         (k / 5) % 4 == 0});
  }
  QImage together = blank(kSide), alone = blank(kSide);
  ShapeBatch batch;
  for (const Shape& s : shapes) batch.add(s.ring, s.colour, s.merge);
  batch.flush(together);
  for (const Shape& s : shapes) {
    ShapeBatch one;
    one.add(s.ring, s.colour, s.merge);
    one.flush(alone);
  }
  EXPECT_EQ(together, alone);
}

// Thousands of small rings and discs (the fleets' rings), enough to be painted in bands on
// several threads where the machine has them, each band painting only the shapes that reach
// its rows: shapes of one colour parted by another's that lies in other bands are still
// painted in order around it, and shapes across a band's edge in both bands.
TEST(ShapeBatch, ManySmallShapesInBandsAreTheirShapesInOrder) {
  constexpr int kSide = 700;
  uint32_t seed = 977;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 200, 255)};
  struct Shape {
    RingShape ring;
    QRgb colour;
  };
  std::vector<Shape> shapes;
  for (int k = 0; k < 4000; ++k) {
    const double outer = 3 + next() % 12;
    // Every third shape of the other colour, far down the canvas from its neighbours; some
    // shapes straddle a band edge (rows 32, 64, ...).
    const bool other = k % 3 == 1;
    const double cy = other ? 500 + next() % 220 : (k % 5 == 0 ? 32.0 * (1 + next() % 14) : next() % 460);
    shapes.push_back(
        {{static_cast<double>(next() % 720) - 10, cy, outer, k % 2 ? outer - 2 : -1}, colours[other ? 1 : 0]});
  }
  QImage together = blank(kSide), alone = blank(kSide);
  ShapeBatch batch;
  for (const Shape& s : shapes) batch.add(s.ring, s.colour, false);
  batch.flush(together);
  for (const Shape& s : shapes) {
    ShapeBatch one;
    one.add(s.ring, s.colour, false);
    one.flush(alone);
  }
  EXPECT_EQ(together, alone);
}

// Thin lines queued together (in bands of rows on several threads where the machine has them):
// each the pixels drawThinLine steps through, in order. Lines of every slope and direction,
// level, upright, diagonal, single pixels, lines cut by the canvas edges or passing outside
// it, both pen modes.
TEST(LineBatch, QueuedLinesAreEachLineInOrder) {
  constexpr int kSide = 500;
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  auto coordinate = [&] { return static_cast<double>(next() % 70000) / 100.0 - 100.0; };  // -100 .. 600
  struct Line {
    double x1, y1, x2, y2;
    QRgb colour;
    bool merge;
  };
  std::vector<Line> lines = {{10.5, 10.5, 300.5, 10.5, qRgb(255, 0, 0), false},
                             {20.5, 5.5, 20.5, 480.5, qRgb(0, 255, 0), false},
                             {0.2, 0.2, 499.7, 499.7, qRgb(0, 0, 255), false},
                             {499.7, 0.2, 0.2, 499.7, qRgb(9, 9, 9), true},
                             {250.3, 250.3, 250.4, 250.1, qRgb(200, 0, 200), false},
                             {-1e6, 100.5, 1e6, 130.5, qRgb(1, 2, 3), false},
                             {-50, -50, -10, -90, qRgb(7, 7, 7), false}};
  for (int k = 0; k < 1500; ++k)
    lines.push_back(
        {coordinate(), coordinate(), coordinate(), coordinate(),
         qRgb(static_cast<int>(next() % 256), static_cast<int>(next() % 256), static_cast<int>(next() % 256)),
         next() % 5 == 0});
  QImage together = blank(kSide), alone = blank(kSide);
  LineBatch batch;
  for (const Line& l : lines) batch.add(together, l.x1, l.y1, l.x2, l.y2, l.colour, l.merge);
  batch.flush(together);
  for (const Line& l : lines) drawThinLine(alone, l.x1, l.y1, l.x2, l.y2, l.colour, l.merge);
  EXPECT_EQ(together, alone);
}

TEST(RasterCanvasShapes, RingsLeaveTheirMiddleAndDiscsFillIt) {
  RasterCanvas canvas(501);  // 20 canvas units per pixel
  canvas.setFillStyle(toolkit::FillStyle::None);
  canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  canvas.setLineWidth(1);
  canvas.circle(5010, 5010, 2000, Colour{255, 0, 0});  // radius 100 pixels around (250.5, 250.5)
  const QImage& ring = canvas.image();
  EXPECT_EQ(ring.pixel(250, 250) & 0xffffff, 0u);
  EXPECT_EQ(ring.pixel(250, 150) & 0xffffff, 0xff0000u);
  EXPECT_EQ(ring.pixel(350, 250) & 0xffffff, 0xff0000u);
  // Outline and fill of different colours: the fill inside, the outline on the rim.
  canvas.setFillStyle(toolkit::FillStyle::Solid);
  canvas.setFillColour(Colour{0, 0, 255});
  canvas.circle(5010, 5010, 2000, Colour{255, 0, 0});
  const QImage& both = canvas.image();
  EXPECT_EQ(both.pixel(250, 250) & 0xffffff, 0x0000ffu);
  EXPECT_EQ(both.pixel(250, 150) & 0xffffff, 0xff0000u);
}

}  // namespace
}  // namespace corvane::raster
