/*
 * Checks the two-click zoom box as a state machine over the map view and the drawn square. A first
 * click while armed fixes the window's top-left corner and starts dragging, drags change only the
 * square's width, and a second click turns that width into the window's other corner and a new
 * draw scale. The view and the square are shared by all these calls, so each test depends on their
 * order: click, drag, click.
 */
#include "interaction/zoom_box.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace corvane::interaction {
namespace {

using corvane::testing::MapFixture;

// A 4000 ly universe: the full view has DrawScale 2.5, and zoom is armed.
struct ZoomFixture {
  ZoomFixture() {
    f.view.zoomActive = true;
    f.view.zoomState = map::ZoomState::Armed;
  }
  // Members are built before the constructor body runs, so the view already exists when zoom is
  // armed there.
  MapFixture f{0, 5000};
  ZoomSquare square;
  ZoomClickResult click(double x, double y, bool borders = true) {
    return zoomClick(f.view, square, x, y, borders);
  }
};

TEST(ZoomBox, FirstClickTakesTheTopLeftCornerRoundedHalfToEven) {
  struct Case {
    double x, y;
    int16_t x0, y0;
  };
  const Case cases[] = {
      {2500, 2500, 1000, 1000},
      {1251.25, 1253.75, 500, 502},  // 500.5 -> 500, 501.5 -> 502
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ZoomFixture z;
    ASSERT_DOUBLE_EQ(z.f.view.drawScale, 2.5);
    EXPECT_EQ(z.click(c.x, c.y).action, ZoomClick::Started);
    EXPECT_EQ(z.f.view.window.x0, c.x0) << c.x;
    EXPECT_EQ(z.f.view.window.y0, c.y0) << c.y;
    EXPECT_EQ(z.f.view.zoomState, map::ZoomState::Dragging);
    // The square keeps the unrounded click point, while the window holds the rounded one; it
    // starts 1 wide and not yet grey.
    EXPECT_EQ(z.square, (ZoomSquare{true, c.x, c.y, 1, false}));
  }
}

TEST(ZoomBox, DragGrowsTheSquareRightAndDownWhicheverWayThePointerGoes) {
  ZoomFixture z;
  z.click(2500, 2500);
  // Both pointers lie 500 from the corner, one on each side: the width is the absolute distance,
  // and the corner stays put.
  for (double x : {3000.0, 2000.0}) {
    EXPECT_TRUE(zoomDrag(z.f.view, z.square, x));
    EXPECT_DOUBLE_EQ(z.square.left, 2500);
    EXPECT_DOUBLE_EQ(z.square.top, 2500);
    EXPECT_DOUBLE_EQ(z.square.width, 500) << x;
    EXPECT_DOUBLE_EQ(z.square.height(), 500);
    EXPECT_TRUE(z.square.grey);
  }
}

TEST(ZoomBox, DragDoesNothingUnlessDragging) {
  ZoomFixture z;  // armed, not dragging
  EXPECT_FALSE(zoomDrag(z.f.view, z.square, 3000));
  EXPECT_EQ(z.square, ZoomSquare{});
}

TEST(ZoomBox, SecondClickSetsASquareWindowFromTheWidthWithTheLimits) {
  struct Case {
    const char* what;
    double cornerX, cornerY, width;
    ZoomClick action;
    int16_t x1, y1;
    double drawScale;
  };
  // At scale 2.5 a width of 500 is 200 units: corner (1000, 1200) gives (1200, 1400) and scale
  // 10000 / 200 = 50. Raising y1 leaves the scale alone, but raising x1 changes it: in the tiny
  // case x0 is 100 and x1 becomes 500, so 10000 / 400 = 25.
  const Case cases[] = {
      {"plain square", 2500, 3000, 500, ZoomClick::Zoomed, 1200, 1400, 50},
      {"y1 raised to 500 only", 2500, 250, 500, ZoomClick::Zoomed, 1200, 500, 50},
      {"tiny square near the top-left", 250, 250, 1, ZoomClick::Zoomed, 500, 500, 25},
      {"1.5 stored units round to 2", 2500, 2500, 3.75, ZoomClick::Zoomed, 1002, 1002, 5000},
      {"unmoved pointer: 0.4 rounds to 0", 2500, 2500, 1, ZoomClick::Ignored, 0, 0, 2.5},
      {"0.5 rounds to the even 0", 2500, 2500, 1.25, ZoomClick::Ignored, 0, 0, 2.5},
  };
  for (const Case& c : cases) {
    ZoomFixture z;
    const model::ViewWindow before = z.f.view.window;
    z.click(c.cornerX, c.cornerY);
    // Set directly, so that a case can use a width without working out a pointer position for it.
    z.square.width = c.width;
    // The pointer position of the second click is not used.
    const ZoomClickResult r = z.click(9999, 9999);
    EXPECT_EQ(r.action, c.action) << c.what;
    EXPECT_DOUBLE_EQ(z.f.view.drawScale, c.drawScale) << c.what;
    if (c.action == ZoomClick::Zoomed) {
      EXPECT_EQ(z.f.view.window.x1, c.x1) << c.what;
      EXPECT_EQ(z.f.view.window.y1, c.y1) << c.what;
      EXPECT_EQ(z.f.view.zoomState, map::ZoomState::Idle) << c.what;
      EXPECT_TRUE(z.f.view.zoomActive) << c.what;  // zoom mode stays on, the window in force
      EXPECT_FALSE(z.square.visible) << c.what;
    } else {
      // The first click moves only x0 and y0, so x1 and y1 must still equal the values saved
      // before it.
      EXPECT_EQ(z.f.view.window.x1, before.x1) << c.what;
      EXPECT_EQ(z.f.view.window.y1, before.y1) << c.what;
      EXPECT_EQ(z.f.view.zoomState, map::ZoomState::Dragging) << c.what;  // still dragging
      EXPECT_TRUE(z.square.visible) << c.what;
    }
  }
}

TEST(ZoomBox, IgnoredSecondClickLetsTheDragGoOn) {
  ZoomFixture z;
  z.click(2500, 2500);
  EXPECT_EQ(z.click(2500, 2500).action, ZoomClick::Ignored);
  zoomDrag(z.f.view, z.square, 2750);
  EXPECT_EQ(z.click(2750, 2750).action, ZoomClick::Zoomed);
  // The drag of 250 is 100 units at scale 2.5, so both far edges are 1000 + 100 and the scale is
  // 10000 / 100.
  EXPECT_EQ(z.f.view.window, (model::ViewWindow{1000, 1100, 1000, 1100}));
  EXPECT_DOUBLE_EQ(z.f.view.drawScale, 100);
}

TEST(ZoomBox, WithoutBordersTheBordersButtonStaysDisabled) {
  for (bool borders : {true, false}) {
    ZoomFixture z;
    z.click(2500, 2500, borders);
    zoomDrag(z.f.view, z.square, 3000);
    // The second field of the result is the button's disabled state, the opposite of `borders`.
    EXPECT_EQ(z.click(0, 0, borders), (ZoomClickResult{ZoomClick::Zoomed, !borders}));
  }
}

TEST(ZoomBox, ClickWhileIdleIsNoZoomClick) {
  ZoomFixture z;
  z.f.view.zoomState = map::ZoomState::Idle;
  // A copy, so the comparison below sees the state from before the click.
  const map::ViewState before = z.f.view;
  EXPECT_EQ(z.click(2500, 2500).action, ZoomClick::None);
  EXPECT_EQ(z.f.view.window, before.window);
  EXPECT_EQ(z.f.view.zoomState, map::ZoomState::Idle);
  EXPECT_FALSE(z.square.visible);
}

}  // namespace
}  // namespace corvane::interaction
