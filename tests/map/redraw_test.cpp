#include "map/redraw.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;
using toolkit::DrawOp;

TEST(Redraw, ZoomArmingDrawsNothing) {
  MapFixture f(1);
  f.switches.button[map::kZoom] = true;
  f.switches.button[map::kPlanets] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_TRUE(f.canvas.ops().empty());
  EXPECT_EQ(f.view.zoomActive, 1);
  EXPECT_EQ(f.view.zoomState, 1);
}

TEST(Redraw, UncheckedZoomRestoresTheFullView) {
  MapFixture f(1, 2700);
  f.zoom(100, 100, 300);
  f.switches.button[map::kZoom] = false;
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(f.view.window, (ViewWindow{0, 2700, 0, 2700}));
  EXPECT_DOUBLE_EQ(f.view.drawScale, 10000.0 / 1700);
  EXPECT_EQ(f.view.zoomActive, 0);
}

TEST(Redraw, ClearMapSwitchesEverythingOffButTheZoom) {
  MapFixture f(1);
  f.zoom(100, 100, 300);
  f.view.zoomState = 0;
  f.switches.button.fill(true);
  f.switches.namesWhite = f.switches.iron = f.switches.orbitalRadius = f.switches.lowRiskStargates = true;
  f.view.selectedX = 5;
  f.view.selectedY = 6;
  map::redrawUniverse(f.ctx());
  map::MapSwitches expected;
  expected.button[map::kZoom] = true;
  EXPECT_EQ(f.switches, expected);
  EXPECT_EQ(f.view.selectedX, 0);
  EXPECT_EQ(f.view.window.x1 - f.view.window.x0, 300);  // a zoomed view stays zoomed
  EXPECT_TRUE(f.prompter.asked().empty());
}

TEST(Redraw, LayersInTheirFixedOrder) {
  MapFixture f(1);
  f.switches.button.fill(true);
  f.switches.button[map::kClearMap] = false;
  f.switches.button[map::kZoom] = false;
  f.switches.namesWhite = f.switches.iron = f.switches.bora = f.switches.germ = f.switches.avgMC = true;
  f.switches.age = f.switches.terra = f.switches.expansion = f.switches.territoryEdges = true;
  f.switches.orbitalRadius = f.switches.completeStargates = true;
  f.prompter.answerInput("100");
  std::vector<map::LayerTime> times;
  map::redrawUniverse(f.ctx(), &times);
  std::vector<std::string> order;
  for (const auto& t : times) order.push_back(t.layer);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "borders", "orbital radius", "scanning", "stargates", "planets", "current hab",
                       "owned planets", "attack", "growth", "annotations", "estimated hab", "planet names",
                       "ironium", "boranium", "germanium", "average concentration", "report age",
                       "terraforming", "expansion", "territory edges"}));
}

TEST(PositionSelector, CircleFortyFiveLightYearsAcross) {
  MapFixture f(0, 2000);  // DrawScale 10
  EXPECT_FALSE(map::positionSelector(f.view, 0, 500));
  EXPECT_FALSE(map::positionSelector(f.view, 500, 0));
  auto box = map::positionSelector(f.view, 500, 250);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->width, 450);
  EXPECT_EQ(box->left, 5000 - 225);
  EXPECT_EQ(box->top, 2500 - 225);
}

}  // namespace
}  // namespace corvane
