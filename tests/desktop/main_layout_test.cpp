/*
 * Checks the layout arithmetic on plain numbers, with no window shown: a height and a width in
 * twips go in, and control positions or nothing come out. Height is the first argument throughout,
 * so swapped values would still compile.
 */
#include "desktop/main_layout.h"

#include <gtest/gtest.h>

namespace corvane::desktop {
namespace {

// Both limits are exclusive: height 5000 or width 3000 is still refused, while 5001 x 3001 gets a
// layout in the next test.
TEST(MainLayout, TooSmallWindowsAreNotLaidOut) {
  struct Case {
    int height, width;
  };
  for (Case c : {Case{4000, 16000}, Case{5000, 16000}, Case{12000, 3000}, Case{12000, 2000}}) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    EXPECT_FALSE(layoutForSize(c.height, c.width).has_value());
  }
}

TEST(MainLayout, TheMapSideFollowsTheTighterDimension) {
  struct Case {
    int height, width;
    double side;
  };
  const Case cases[] = {
      {12000, 16000, 10250},                        // 12000 < 16000 - 3500: height - 1750
      {11999, 15500, 10249}, {12000, 15000, 9750},  // 12000 is not below 11500: width - 5250
      {12000, 14000, 8750},  {5001, 3001, 15},      // a narrow window still keeps a one-pixel map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " x " << c.width);
    auto l = layoutForSize(c.height, c.width);
    // Stops here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->universe.width, c.side);
    EXPECT_DOUBLE_EQ(l->universe.height, c.side);
    EXPECT_DOUBLE_EQ(l->universe.top, 560);
  }
}

TEST(MainLayout, ControlsStandRelativeToTheMapAndTheWindowEdges) {
  auto l = layoutForSize(12000, 16000);
  ASSERT_TRUE(l);
  // The left edge is 10250 + 75, the top 560 + 10250 - 3705 = 7105.
  EXPECT_EQ(l->detail, (TwipsRect{10325, 7105, 4515, 3705}));  // bottom level with the map's
  EXPECT_DOUBLE_EQ(l->detail.top + l->detail.height, l->universe.top + l->universe.height);
  EXPECT_DOUBLE_EQ(l->xyCoord.top, 12000 - 1170);
  EXPECT_DOUBLE_EQ(l->xyCoord.width, 2050);
  EXPECT_DOUBLE_EQ(l->thePlanet.left, 2100);
  EXPECT_DOUBLE_EQ(l->thePlanet.width, 10250 / 3.3);
  EXPECT_DOUBLE_EQ(l->progressBar.left, 10250 / 3.3 + 2050 + 100);
  EXPECT_DOUBLE_EQ(l->progressBar.width, 10250 / 2.05);
  EXPECT_DOUBLE_EQ(l->raceLeft[0], 16000 - 4560);
  EXPECT_DOUBLE_EQ(l->swatchLeft[0], 16000 - 2985);
  EXPECT_DOUBLE_EQ(l->raceLeft[1], 16000 - 2325);
  EXPECT_DOUBLE_EQ(l->swatchLeft[1], 16000 - 765);
}

TEST(MainLayout, TwipsBecomePixelsAtFifteenEachHalvesToEven) {
  EXPECT_EQ(toPixels(10250), 683);  // 683.33
  // An exact tie, and the case that tells the rules apart: half-up rounding would give 1 here, but
  // 2 for 22.5 either way.
  EXPECT_EQ(toPixels(7.5), 0);      // 0.5
  EXPECT_EQ(toPixels(22.5), 2);     // 1.5
  EXPECT_EQ(toPixels(550), 37);     // 36.67
}

}  // namespace
}  // namespace corvane::desktop
