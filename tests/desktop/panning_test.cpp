/*
 * Checks the arithmetic behind panning a zoomed map with the arrow keys, and the colour channel of
 * a blink. Each test calls plain functions on values it builds itself, mostly from a table of
 * cases, so no window is needed. The cases sit on both sides of the rounding ties and limits,
 * where a small change in the formulas would show first.
 */
#include "desktop/panning.h"

#include <gtest/gtest.h>

namespace corvane::desktop {
namespace {

// The mask counts as a number: Shift 1, Ctrl 2, Alt 4, added together. Scale 25 with Shift and Alt
// gives 25 / 4 * 5 = 31.25, so 31; mask 0 gives 0, raised to 1.
TEST(PanStep, IsAQuarterOfTheScaleTimesTheModifierMaskAtLeastOne) {
  struct Case {
    double scale;
    int mask;
    int step;
  };
  const Case cases[] = {
      {25, 0, 1},                       // plain arrow: one light-year
      {25, kCtrl, 12},                  // round(12.5) to even
      {25, kShift, 6},                  // round(6.25)
      {25, kShift | kCtrl, 19},         // round(18.75)
      {25, kShift | kAlt, 31},          // round(31.25)
      {25, kShift | kCtrl | kAlt, 44},  // round(43.75)
      {1, kShift, 1},                   // round(0.25) = 0 becomes 1
      {2, kShift, 1},                   // round(0.5) = 0 becomes 1
      {6, kShift, 2},                   // round(1.5) = 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " mask " << c.mask);
    EXPECT_EQ(panStep(c.scale, c.mask), c.step);
  }
}

struct PanCase {
  int key;
  int mask;
  model::ViewWindow start;
  model::ViewWindow expected;
};

// A step that would touch a limit is refused whole, not shortened: from 12 a step of 12 leaves the
// window at 12.
TEST(PanView, MovesAZoomedViewUnlessTheStepWouldCrossTheEdge) {
  model::Game game;
  game.geometry.maxCoord = 2000;  // the lower and right limit is MaxCoord - 1000 = 1000
  const PanCase cases[] = {
      {kKeyLeft, kCtrl, {100, 500, 100, 500}, {88, 488, 100, 500}},
      {kKeyLeft, kCtrl, {12, 412, 100, 500}, {12, 412, 100, 500}},  // 0 would be reached
      {kKeyLeft, kCtrl, {13, 413, 100, 500}, {1, 401, 100, 500}},
      {kKeyUp, 0, {100, 500, 1, 401}, {100, 500, 1, 401}},  // 1 - 1 = 0 is not above 0
      {kKeyUp, 0, {100, 500, 2, 402}, {100, 500, 1, 401}},
      {kKeyRight, kCtrl, {500, 987, 0, 487}, {512, 999, 0, 487}},  // 999 < 1000
      {kKeyRight, kCtrl, {500, 988, 0, 488}, {500, 988, 0, 488}},  // 1000 is not below 1000
      {kKeyDown, kCtrl, {0, 400, 500, 988}, {0, 400, 500, 988}},
      {kKeyDown, kCtrl, {0, 400, 500, 987}, {0, 400, 512, 999}},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << c.key << " from " << c.start.x0 << "," << c.start.y0);
    map::ViewState view;
    view.window = c.start;
    view.drawScale = 25;
    view.zoomActive = true;
    // Arrow is the answer even where the window stays put, so it doesn't tell whether the view
    // moved.
    EXPECT_EQ(panView(view, game, c.key, c.mask), PanResult::Arrow);
    EXPECT_EQ(view.window, c.expected);
  }
}

// The first call comes before zoomActive is set, so it is ignored although 100 - 12 = 88 would be
// inside the limits.
TEST(PanView, TheFullViewAndOtherKeysStayPut) {
  model::Game game;
  game.geometry.maxCoord = 2000;
  map::ViewState view;
  view.window = {100, 500, 100, 500};
  view.drawScale = 25;
  EXPECT_EQ(panView(view, game, kKeyLeft, kCtrl), PanResult::Ignored);
  view.zoomActive = true;
  EXPECT_EQ(panView(view, game, 65, kCtrl), PanResult::NotAnArrow);
  EXPECT_EQ(view.window, (model::ViewWindow{100, 500, 100, 500}));
}

// The channel is 192 + 64 * u, ties rounded to even: 0.5 gives 224.
TEST(BlinkChannel, IsALightShadeLimitedTo255) {
  struct Case {
    double u;
    int channel;
  };
  const Case cases[] = {
      {0.0, 192},       {0.5, 224},       {0.0078125, 192},  // 192.5 to even
      {0.0234375, 194},                                      // 193.5 to even
      {0.984375, 255},  {0.9921875, 255},                    // 255.5 rounds to 256, limited
      {0.999999, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    EXPECT_EQ(blinkChannel(c.u), c.channel);
  }
}

}  // namespace
}  // namespace corvane::desktop
