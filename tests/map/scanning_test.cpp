/*
 * Checks which scanner discs and report dots the scanning layer draws, in what order and with what
 * drawing state. ScanFixture fills a table of four planets and leaves the canvas in a foreign
 * state; the tests then change the data mode or the zoom, call map::drawScanning and compare the
 * recorded operations. Order counts, because the later discs and dots lie over the earlier ones.
 */
#include <gtest/gtest.h>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kScan{96, 0, 0};
constexpr Colour kPenScan{96, 96, 0};
constexpr Colour kCurrent{255, 255, 0};

// MaxCoord 2500: a universe 1500 ly wide, DrawScale 10000 / 1500.
struct ScanFixture : MapFixture {
  // Row 1 earns both discs and a dot, row 2 has no scanner range, row 3 has neither range and an
  // old report, row 4 has no penetrating range. The canvas setters below choose values the layer
  // must replace, so a setter it omits makes expectOps fail.
  ScanFixture() : MapFixture(4, 2500) {
    planet(1, 100, 100, Cell::fromDouble(150), Cell::fromDouble(60), "Current");
    planet(2, 200, 200, Cell::fromDouble(0), Cell::fromDouble(30), "Current");
    planet(3, 300, 300, Cell(), Cell(), "1 year old");
    planet(4, 400, 400, Cell::fromDouble(75), Cell::fromDouble(0), "current");  // case matters
    canvas.setPenMode(toolkit::PenMode::Merge);
    canvas.setOutlineStyle(toolkit::OutlineStyle::None);
    canvas.setFillStyle(toolkit::FillStyle::None);
    canvas.setLineWidth(9);
  }
  void planet(int row, int x, int y, Cell scan, Cell pen, const char* age) {
    place(row, x, y);
    set(row, model::Col::ScanRange, std::move(scan));
    set(row, model::Col::PenScanRange, std::move(pen));
    set(row, model::Col::AgeText, Cell::fromText(age));
  }
};

struct Expected {
  DrawOp::Kind kind;
  int x;    // stored
  float r;  // canvas units
  Colour c;
  int lineWidth;
};

void expectOps(const toolkit::RecordingCanvas& canvas, double scale, const std::vector<Expected>& expected) {
  const auto& ops = canvas.ops();
  ASSERT_EQ(ops.size(), expected.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i];
    EXPECT_EQ(ops[i].kind, e.kind);
    // The planets lie on the diagonal and the view origin is 0, so e.x serves for y as well.
    EXPECT_FLOAT_EQ(ops[i].x1, static_cast<float>(e.x * scale));
    EXPECT_FLOAT_EQ(ops[i].y1, static_cast<float>(e.x * scale));
    if (e.kind == DrawOp::Kind::Circle) {
      EXPECT_FLOAT_EQ(ops[i].r, e.r);
      EXPECT_EQ(ops[i].state.fillColour, e.c);
    }
    EXPECT_EQ(ops[i].colour, e.c);
    EXPECT_EQ(ops[i].state.lineWidth, e.lineWidth);
    EXPECT_EQ(ops[i].state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(ops[i].state.outlineStyle, toolkit::OutlineStyle::Solid);
    EXPECT_EQ(ops[i].state.fillStyle, toolkit::FillStyle::Solid);
  }
}

TEST(ScanningLayer, AdvancedDataScannerDiscsThenPenetratingDiscsThenCurrentDots) {
  ScanFixture f;
  map::drawScanning(f.layer());
  const double s = 10000.0 / 1500;
  expectOps(f.canvas, s,
            {{DrawOp::Kind::Circle, 100, 1000, kScan, 1},  // 150 ly at full view
             {DrawOp::Kind::Circle, 400, static_cast<float>(75 * s), kScan, 1},
             {DrawOp::Kind::Circle, 100, 400, kPenScan, 1},
             {DrawOp::Kind::Circle, 200, 200, kPenScan, 1},
             {DrawOp::Kind::Point, 100, 0, kCurrent, 4},
             {DrawOp::Kind::Point, 200, 0, kCurrent, 4}});
  EXPECT_EQ(f.canvas.state().lineWidth, 4);
  // The dots set their own line width but leave the fill colour of the last penetrating disc.
  EXPECT_EQ(f.canvas.state().fillColour, kPenScan);
}

TEST(ScanningLayer, BasicDataDrawsOnlyTheDots) {
  ScanFixture f;
  f.game.loadMode = {model::DataMode::Basic, true};
  f.canvas.setFillColour({1, 2, 3});
  map::drawScanning(f.layer());
  const double s = 10000.0 / 1500;
  expectOps(f.canvas, s, {{DrawOp::Kind::Point, 100, 0, kCurrent, 4}, {DrawOp::Kind::Point, 200, 0, kCurrent, 4}});
  EXPECT_EQ(f.canvas.state().fillColour, (Colour{1, 2, 3}));
}

TEST(ScanningLayer, CentreMustBeStrictlyInView) {
  ScanFixture f;
  f.zoom(200, 150, 300);  // x 200..500, y 150..450: planet 1 outside, 2 on the x0 edge
  map::drawScanning(f.layer());
  const auto& ops = f.canvas.ops();
  ASSERT_EQ(ops.size(), 1u);  // only planet 4's scanner disc; its "current" is not "Current"
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::Circle);
  // The centre alone decides: at y 8333 this radius of 2500 passes the canvas edge at 10000, yet
  // the disc is recorded at full size.
  EXPECT_FLOAT_EQ(ops[0].r, static_cast<float>(75 * (10000.0 / 300)));  // grows with zoom
  EXPECT_FLOAT_EQ(ops[0].x1, static_cast<float>(200 * (10000.0 / 300)));
  EXPECT_FLOAT_EQ(ops[0].y1, static_cast<float>(250 * (10000.0 / 300)));
}

}  // namespace
}  // namespace corvane
