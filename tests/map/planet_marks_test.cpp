/*
 * Tests the helpers that place and size planet marks: the marker scale for a zoom, whether a
 * planet is in view, and where it falls on the canvas. Each test sets a view on a fixture and
 * compares the results with worked values.
 */
#include "map/planet_marks.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;

struct ScaleCase {
  int width;
  int expected;
};

TEST(PlanetMarks, MarkerScaleGrowsWithZoom) {
  // MaxCoord 2100: floor(2100 / w) / 2 rounded half to even.
  const ScaleCase cases[] = {
      {2100, 1},  // full view
      {2099, 1},  // floor 1, 0.5 rounds to 0, raised to 1
      {1050, 1},  // half: floor 2
      {700, 2},   // third: floor 3, 1.5 -> 2
      {420, 2},   // fifth: floor 5, 2.5 -> 2
      {300, 4},   // seventh: floor 7, 3.5 -> 4
      {150, 7},   // floor 14
  };
  for (const ScaleCase& c : cases) {
    MapFixture f(0, 2100);
    // The full width is left unzoomed. At 2099 the view counts as zoomed in although the scale is
    // still 1, so the one cannot be told from the other.
    if (c.width < 2100) f.zoom(10, 10, c.width);
    EXPECT_EQ(map::markerScale(f.game, f.view), c.expected) << "width " << c.width;
    EXPECT_EQ(map::zoomedIn(f.game, f.view), c.width < 2100) << "width " << c.width;
  }
}

// A coordinate equal to a limit of the view is outside: x 100 and x 400 both fail, 101 and 399
// pass.
TEST(PlanetMarks, InViewIsStrictOnEveryEdge) {
  MapFixture f(1, 2000);
  f.zoom(100, 200, 300);  // x 100..400, y 200..500
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{101, 201, true},  {399, 499, true},  {100, 300, false}, {400, 300, false},
               {250, 200, false}, {250, 500, false}, {50, 300, false}};
  for (const Case& c : cases) {
    f.place(1, c.x, c.y);
    EXPECT_EQ(map::inView(f.layer(), 1), c.in) << c.x << "," << c.y;
  }
}

TEST(PlanetMarks, CanvasPositionUsesTheViewOrigin) {
  MapFixture f(1, 2700);  // DrawScale 10000 / 1700
  f.place(1, 850, 850);
  map::CanvasPoint p = map::canvasPosition(f.layer(), 1);
  EXPECT_FLOAT_EQ(p.x, 5000);
  EXPECT_FLOAT_EQ(p.y, 5000);
  f.zoom(800, 600, 400);  // DrawScale 25
  p = map::canvasPosition(f.layer(), 1);
  // 50 ly from the view's left edge at 25 units to the ly gives 1250; 250 ly from its y origin
  // gives 6250.
  EXPECT_FLOAT_EQ(p.x, 1250);
  EXPECT_FLOAT_EQ(p.y, 6250);
}

}  // namespace
}  // namespace corvane
