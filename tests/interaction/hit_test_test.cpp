#include "interaction/hit_test.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace corvane::interaction {
namespace {

using corvane::testing::MapFixture;

TEST(HitTolerance, IsTenLightYearsOfCanvasPlusTenRoundedHalfToEven) {
  struct Case {
    double drawScale;
    int expected;
  };
  const Case cases[] = {
      {10, 110},              // a 1000 ly universe in the full view
      {10000.0 / 1100, 101},  // 100.909 rounds up
      {2.5, 35},
      {0.25, 12},  // 12.5 goes to the even 12
      {0.35, 14},  // 13.5 goes to the even 14
      {40, 410},   // zoomed in on a 250 ly window
  };
  for (const Case& c : cases) EXPECT_EQ(hitTolerance(c.drawScale), c.expected) << c.drawScale;
}

// Full view of a 1000 ly universe: DrawScale 10, tolerance 110. Planet 1 sits at canvas
// (500, 500).
TEST(PlanetsAt, SquareAroundThePlanetWithInclusiveBounds) {
  MapFixture f(1, 2000);
  f.place(1, 50, 50);
  struct Case {
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {500, 500, true},    {610, 500, true},  {390, 500, true},  {500, 610, true},
      {500, 390, true},    {610, 610, true},  {390, 390, true},  // the corners count: a square
      {610.5, 500, false}, {611, 500, false}, {389, 500, false}, {500, 611, false},
      {500, 389, false},   {611, 611, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planetsAt(f.game, f.view, c.x, c.y).size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST(PlanetsAt, PlanetCanvasPointIsRoundedHalfToEvenBeforeTheTest) {
  // DrawScale 2.5, tolerance 35; PosX 101 gives 252.5, which rounds to 252, so the square
  // starts at 217 (rounding half up would start it at 218).
  MapFixture f(1, 5000);
  f.place(1, 101, 100);
  ASSERT_DOUBLE_EQ(f.view.drawScale, 2.5);
  EXPECT_EQ(planetsAt(f.game, f.view, 217, 250), std::vector<int>{1});
  EXPECT_EQ(planetsAt(f.game, f.view, 287, 250), std::vector<int>{1});
  EXPECT_TRUE(planetsAt(f.game, f.view, 288, 250).empty());
}

TEST(ClickSelection, TwoPlanetsInTheSquareTheHigherRowWinsEvenWhenFarther) {
  MapFixture f(3, 2000);
  f.place(1, 50, 50);  // exactly under the pointer
  f.place(2, 60, 40);  // at the square's corner
  f.place(3, 70, 50);  // outside
  EXPECT_EQ(planetsAt(f.game, f.view, 500, 500), (std::vector<int>{1, 2}));
  EXPECT_EQ(clickSelection(f.game, f.view, 500, 500), (ClickSelection{2, 60, 40}));
}

TEST(ClickSelection, PlanetsAtTheSamePlaceSelectTheLastRow) {
  MapFixture f(4, 2000);
  for (int r = 1; r <= 4; ++r) f.place(r, 300, 700);
  f.place(2, 900, 900);
  EXPECT_EQ(planetsAt(f.game, f.view, 3000, 7000), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(clickSelection(f.game, f.view, 3000, 7000).row, 4);
}

TEST(ClickSelection, EmptySpaceSelectsNothing) {
  MapFixture f(2, 2000);
  f.place(1, 50, 50);
  f.place(2, 900, 900);
  const ClickSelection none{0, 0, 0};
  EXPECT_EQ(clickSelection(f.game, f.view, 5000, 5000), none);
  EXPECT_EQ(clickSelection(f.game, f.view, 611, 500), none);
  MapFixture empty(0, 2000);
  EXPECT_EQ(clickSelection(empty.game, empty.view, 0, 0), none);
}

TEST(ClickSelection, ZoomedViewUsesItsOriginAndScale) {
  // Window 100..350 x 200..450: DrawScale 40, tolerance 410.
  MapFixture f(3, 2000);
  f.zoom(100, 200, 250);
  f.place(1, 110, 210);  // canvas (400, 400)
  f.place(2, 95, 230);   // left of the window: canvas (-200, 1200)
  f.place(3, 50, 50);    // canvas (2000, 6000) in the full view; far off here
  struct Case {
    double x, y;
    ClickSelection expected;
  };
  const Case cases[] = {
      {400, 400, {1, 110, 210}},
      {810, 810, {1, 110, 210}},
      {811, 400, {0, 0, 0}},
      // No view window test: a planet just outside the window is hit within its square.
      {100, 1000, {2, 95, 230}},
      {200, 800, {2, 95, 230}},  // in both squares: the higher row wins
      {500, 500, {1, 110, 210}},
      {2000, 6000, {0, 0, 0}},  // where planet 3 lies in the full view
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clickSelection(f.game, f.view, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace corvane::interaction
