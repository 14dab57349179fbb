/*
 * Checks the planet layer by recording what it draws and reading the drawing operations back. A
 * MapFixture holds the planet table, the view and a recording canvas; planets are placed and the
 * zoom is set before map::drawPlanets runs. The cases cover sizes and drawing state at several
 * zooms, the strict view limits, and the state left behind by an empty table.
 */
#include <gtest/gtest.h>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;
using testing::scramble;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{255, 255, 255};

struct RingCase {
  const char* name;
  int zoomWidth;  // 0: full view
  // Both radii follow the line width: 20 and 10 canvas units per unit of width, so width 4 gives
  // 80 and 40.
  float ring, dot;
  int lineWidth;
};

TEST(PlanetsLayer, BlackRingAndWhiteDotScaleWithZoom) {
  const RingCase cases[] = {
      {"full view", 0, 20, 10, 1},
      {"half", 1050, 20, 10, 1},  // zoomed but k = 1: width 1
      {"third", 700, 40, 20, 2},
      {"seventh", 300, 80, 40, 4},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(1, 2100);
    f.place(1, 150, 160);
    if (c.zoomWidth) f.zoom(100, 100, c.zoomWidth);
    scramble(f.canvas);
    map::drawPlanets(f.layer());
    const auto& ops = f.canvas.ops();
    ASSERT_EQ(ops.size(), 2u);
    // Stored to canvas coordinates: at zoom width 700 the scale is 10000 / 700, so x 150 becomes
    // (150 - 100) * 14.29 = 714.3.
    const float cx = static_cast<float>((150 - f.view.window.x0) * f.view.drawScale);
    const float cy = static_cast<float>((160 - f.view.window.y0) * f.view.drawScale);
    // The black disc is filled, so it has to come first; drawn second it would cover the white
    // dot.
    const struct {
      float r;
      Colour c;
    } expected[] = {{c.ring, kBlack}, {c.dot, kWhite}};
    for (int i = 0; i < 2; ++i) {
      const DrawOp& op = ops[i];
      EXPECT_EQ(op.kind, DrawOp::Kind::Circle);
      EXPECT_FLOAT_EQ(op.x1, cx);
      EXPECT_FLOAT_EQ(op.y1, cy);
      EXPECT_FLOAT_EQ(op.r, expected[i].r);
      EXPECT_EQ(op.colour, expected[i].c);
      EXPECT_EQ(op.state.fillColour, expected[i].c);
      EXPECT_EQ(op.state.fillStyle, toolkit::FillStyle::Solid);
      EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::Solid);
      EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
      EXPECT_EQ(op.state.lineWidth, c.lineWidth);
    }
  }
}

TEST(PlanetsLayer, OnlyPlanetsStrictlyInsideTheViewInTableOrder) {
  MapFixture f(6, 2000);
  f.zoom(100, 200, 300);  // x 100..400, y 200..500
  f.place(1, 100, 300);   // on x0
  f.place(2, 300, 300);   // inside, no report at all
  f.place(3, 250, 200);   // on y0
  f.place(4, 250, 500);   // on y1
  f.place(5, 400, 300);   // on x1
  f.place(6, 101, 499);   // inside
  map::drawPlanets(f.layer());
  const auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  // Two planets with two circles apiece: planet 2 has indices 0 and 1, planet 6 has 2 and 3.
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_FLOAT_EQ(circles[0].x1, static_cast<float>((300 - 100) * (10000.0 / 300)));
  EXPECT_FLOAT_EQ(circles[2].x1, static_cast<float>((101 - 100) * (10000.0 / 300)));
  EXPECT_FLOAT_EQ(circles[2].y1, static_cast<float>((499 - 200) * (10000.0 / 300)));
}

TEST(PlanetsLayer, EmptyTableStillLeavesTheDrawingState) {
  MapFixture f(0, 2100);
  f.zoom(0, 0, 700);
  scramble(f.canvas);
  map::drawPlanets(f.layer());
  EXPECT_TRUE(f.canvas.ops().empty());
  const toolkit::DrawState& s = f.canvas.state();
  EXPECT_EQ(s.penMode, toolkit::PenMode::Copy);
  EXPECT_EQ(s.outlineStyle, toolkit::OutlineStyle::Solid);
  EXPECT_EQ(s.fillStyle, toolkit::FillStyle::Solid);
  EXPECT_EQ(s.lineWidth, 2);
  EXPECT_EQ(s.fillColour, (Colour{1, 2, 3}));  // untouched: no planet drawn
}

}  // namespace
}  // namespace corvane
