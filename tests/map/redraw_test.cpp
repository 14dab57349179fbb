#include "map/redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "map/annotations.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using toolkit::DrawOp;

TEST(Redraw, ZoomArmingDrawsNothing) {
  MapFixture f(1);
  f.switches.on[map::kZoom] = true;
  f.switches.on[map::kPlanets] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_TRUE(f.canvas.ops().empty());
  EXPECT_TRUE(f.view.zoomActive);
  EXPECT_EQ(f.view.zoomState, map::ZoomState::Armed);
}

TEST(Redraw, UncheckedZoomRestoresTheFullView) {
  MapFixture f(1, 2700);
  f.zoom(100, 100, 300);
  f.switches.on[map::kZoom] = false;
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(f.view.window, (model::ViewWindow{0, 2700, 0, 2700}));
  EXPECT_DOUBLE_EQ(f.view.drawScale, 10000.0 / 1700);
  EXPECT_FALSE(f.view.zoomActive);
}

TEST(Redraw, ClearMapSwitchesEverythingOffButTheZoom) {
  MapFixture f(1);
  f.zoom(100, 100, 300);
  f.view.zoomState = map::ZoomState::Idle;
  std::fill_n(f.switches.on.begin(), map::kToolbarButtons, true);
  f.switches.on[map::kNamesWhite] = f.switches.on[map::kIron] = f.switches.on[map::kOrbitalRadius] =
      f.switches.on[map::kLowRiskStargates] = true;
  f.view.selectedX = 5;
  f.view.selectedY = 6;
  map::redrawUniverse(f.ctx());
  map::MapSwitches expected;
  expected.on[map::kZoom] = true;
  EXPECT_EQ(f.switches, expected);
  EXPECT_EQ(f.view.selectedX, 0);
  EXPECT_EQ(f.view.window.x1 - f.view.window.x0, 300);  // a zoomed view stays zoomed
  EXPECT_TRUE(f.prompter.asked().empty());
}

// An orbital radius below 3 ly leaves no ring: the redraw switches that overlay off and
// goes on with the others.
TEST(Redraw, AnOrbitalRadiusThatLeavesNoRingSwitchesItOff) {
  MapFixture f(1);
  f.place(1, 300, 300);
  f.switches.on[map::kOrbitalRadius] = true;
  f.switches.on[map::kPlanets] = true;
  f.prompter.answerInput("2");
  map::redrawUniverse(f.ctx());
  EXPECT_FALSE(f.switches.on[map::kOrbitalRadius]);
  EXPECT_TRUE(f.switches.on[map::kPlanets]);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Circle).size(), 2u);  // the planet's ring and dot

  f.prompter.answerInput("50");
  f.switches.on[map::kOrbitalRadius] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_TRUE(f.switches.on[map::kOrbitalRadius]);
}

TEST(Redraw, LayersInTheirFixedOrder) {
  MapFixture f(1);
  std::fill_n(f.switches.on.begin(), map::kToolbarButtons, true);
  f.switches.on[map::kClearMap] = false;
  f.switches.on[map::kZoom] = false;
  f.switches.on[map::kNamesWhite] = f.switches.on[map::kIron] = f.switches.on[map::kBora] =
      f.switches.on[map::kGerm] = f.switches.on[map::kAvgMC] = true;
  f.switches.on[map::kAge] = f.switches.on[map::kTerra] = f.switches.on[map::kExpansion] =
      f.switches.on[map::kTerritoryEdges] = true;
  f.switches.on[map::kOrbitalRadius] = f.switches.on[map::kCompleteStargates] = true;
  f.prompter.answerInput("100");
  std::vector<base::StepTime> times;
  map::redrawUniverse(f.ctx(), &times);
  std::vector<std::string> order;
  for (const auto& t : times) order.push_back(t.step);
  EXPECT_EQ(order, (std::vector<std::string>{"borders",
                                             "orbital radius",
                                             "scanning",
                                             "stargates",
                                             "planets",
                                             "current hab",
                                             "owned planets",
                                             "attack",
                                             "growth",
                                             "annotations",
                                             "estimated hab",
                                             "changes",
                                             "fleets",
                                             "threats",
                                             "planet names",
                                             "ironium",
                                             "boranium",
                                             "germanium",
                                             "average concentration",
                                             "report age",
                                             "terraforming",
                                             "expansion",
                                             "territory edges"}));
}

// Two planets of the user's (race 3), one with a starbase, both reported with a hab value
// and concentrations: enough for every layer that inherits part of its drawing state.
struct StateFixture : MapFixture {
  StateFixture() : MapFixture(2, 2000) {
    game.myRace = 3;
    for (int row : {1, 2}) {
      place(row, 300 * row, 400);
      set(row, Col::OwnerNo, Cell::fromInt16(3));
      set(row, Col::AgeText, Cell::fromText("Current"));
      set(row, Col::Hab, Cell::fromInt16(static_cast<int16_t>(40 * row)));
      set(row, Col::IronMC, Cell::fromInt16(50));
    }
    set(1, Col::Starbase, Cell::fromText("Space Station"));
    set(2, Col::Starbase, Cell::fromText("None"));
    prompter.answerInput("150");  // one answer per orbital radius prompt, then the default
  }
};

// What a redraw with `shown` draws after `before` did whatever it does on the same canvas.
std::vector<DrawOp> drawnAfter(const std::function<void(StateFixture&)>& before,
                               void (*shown)(map::MapSwitches&)) {
  StateFixture f;
  if (before) {
    before(f);
    f.canvas.reset();
    f.switches = map::MapSwitches{};
  }
  shown(f.switches);
  map::redrawUniverse(f.ctx());
  return f.canvas.ops();
}

// An earlier redraw with these switches on.
std::function<void(StateFixture&)> redrawWith(void (*on)(map::MapSwitches&)) {
  return [on](StateFixture& f) {
    on(f.switches);
    map::redrawUniverse(f.ctx());
  };
}

void expectSameOps(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].colour, b[i].colour);
    EXPECT_FLOAT_EQ(a[i].r, b[i].r);
    EXPECT_EQ(a[i].text, b[i].text);
    // Clearing comes before the redraw's own state; only drawing uses it.
    if (a[i].kind != DrawOp::Kind::Clear && a[i].kind != DrawOp::Kind::Background) {
      EXPECT_EQ(a[i].state, b[i].state);
    }
  }
}

// The same switches draw the same picture, whatever was on show before: every redraw starts
// from the drawing state of a fresh canvas (the orbital rings are rings, the mineral discs
// are copied, not merged over the dots, after the hab values were switched off).
TEST(Redraw, SameSwitchesSamePictureWhateverCameBefore) {
  struct Case {
    const char* name;
    std::function<void(StateFixture&)> before;
  };
  const Case cases[] = {
      {"current hab", redrawWith([](map::MapSwitches& s) { s.on[map::kCurrentHab] = true; })},
      {"estimated hab", redrawWith([](map::MapSwitches& s) { s.on[map::kEstimatedHab] = true; })},
      {"owned planets", redrawWith([](map::MapSwitches& s) { s.on[map::kOwned] = true; })},
      {"attack", redrawWith([](map::MapSwitches& s) { s.on[map::kAttack] = true; })},
      {"planets and names", redrawWith([](map::MapSwitches& s) {
         s.on[map::kPlanets] = true;
         s.on[map::kNamesColoured] = true;
       })},
      {"a text drawn with the tool",
       [](StateFixture& f) {
         map::AnnotationShape text;
         text.kind = map::AnnotationShape::Kind::Text;
         text.text = "Home";
         text.fontSize = 14;
         map::paintAnnotation(f.canvas, text);  // line width 2, no fill, 14 points
       }},
  };
  auto shown = [](map::MapSwitches& s) {
    s.on[map::kOrbitalRadius] = true;
    s.on[map::kIron] = true;
    s.on[map::kNamesWhite] = true;
  };
  const std::vector<DrawOp> fresh = drawnAfter(nullptr, shown);
  ASSERT_FALSE(fresh.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectSameOps(drawnAfter(c.before, shown), fresh);
  }
}

// Within one redraw the state still carries from layer to layer: the ironium discs merge
// over the hab discs drawn before them, the orbital rings of the same redraw follow the state
// of a fresh canvas (outlines only).
TEST(Redraw, StateCarriesFromLayerToLayerWithinOneRedraw) {
  StateFixture f;
  f.switches.on[map::kOrbitalRadius] = true;
  f.switches.on[map::kCurrentHab] = true;
  f.switches.on[map::kIron] = true;
  map::redrawUniverse(f.ctx());
  const auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 2u + 2u + 2u);  // orbital green and black, hab, iron
  toolkit::DrawState orbital;
  orbital.fillColour = {0, 128, 0};
  EXPECT_EQ(circles[0].state, orbital);
  for (std::size_t i = 4; i < 6; ++i) EXPECT_EQ(circles[i].state.penMode, toolkit::PenMode::Merge);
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
