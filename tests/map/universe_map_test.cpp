#include "map/universe_map.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/map_fixture.h"
#include "toolkit/recording_canvas.h"

namespace corvane {
namespace {

using testing::MapFixture;
using toolkit::DrawOp;
using RecordedMap = map::UniverseMapOn<toolkit::RecordingCanvas>;

// MaxCoord 2300: the influence grid's cells are 2 light-years wide.
constexpr int kEvenCells = 2300;

// A game with `planets` planets in a row and one cell of territory, for the borders layer.
MapFixture gameWithTerritory(int planets) {
  MapFixture f(planets, kEvenCells);
  for (int p = 1; p <= planets; ++p) f.place(p, 100 * p, 200);
  f.game.grid.emplace(f.game.geometry.gridCells).set(10, 10, 2, 100);
  return f;
}

size_t drawnCircles(const toolkit::RecordingCanvas& canvas) { return canvas.ops(DrawOp::Kind::Circle).size(); }

TEST(UniverseMap, DrawsNothingUntilAGameIsShown) {
  RecordedMap shown(map::TerritoryCache::Use::Redraws, 1024);
  toolkit::ScriptedPrompter prompter;
  shown.switches().on[map::kPlanets] = true;
  EXPECT_EQ(shown.game(), nullptr);
  EXPECT_FALSE(shown.redraw({prompter}));
  EXPECT_TRUE(shown.canvas().ops().empty());
}

// Another year's game of the same universe is seen as the last one was: the view and the
// switches stay, the territory picture (painted from the last game) goes, and the next
// redraw draws the new game exactly as a map that showed only it.
TEST(UniverseMap, AnotherGameKeepsTheViewAndTheSwitchesAndDropsTheTerritory) {
  MapFixture first = gameWithTerritory(1);
  MapFixture second = gameWithTerritory(3);
  toolkit::ScriptedPrompter prompter;

  RecordedMap shown(map::TerritoryCache::Use::Redraws, 1024);
  shown.show(first.game);
  shown.showFullView();
  shown.switches().on[map::kBorders] = true;
  shown.switches().on[map::kPlanets] = true;
  ASSERT_TRUE(shown.redraw({prompter}));
  ASSERT_TRUE(shown.territory().holdsPicture());
  shown.view().selectedX = 100;
  shown.view().selectedY = 200;
  const map::ViewState view = shown.view();
  const map::MapSwitches switches = shown.switches();

  shown.show(second.game);
  EXPECT_EQ(shown.game(), &second.game);
  EXPECT_FALSE(shown.territory().holdsPicture());
  EXPECT_EQ(shown.view().window, view.window);
  EXPECT_EQ(shown.view().selectedX, 100);
  EXPECT_EQ(shown.view().selectedY, 200);
  EXPECT_EQ(shown.switches(), switches);

  shown.canvas().reset();
  ASSERT_TRUE(shown.redraw({prompter}));
  RecordedMap fresh(map::TerritoryCache::Use::Redraws, 1024);
  fresh.show(second.game);
  fresh.showFullView();
  fresh.switches() = switches;
  ASSERT_TRUE(fresh.redraw({prompter}));
  EXPECT_EQ(drawnCircles(shown.canvas()), drawnCircles(fresh.canvas()));
  EXPECT_GT(drawnCircles(shown.canvas()), 0u);
  EXPECT_TRUE(shown.territory().holdsPicture());
}

TEST(UniverseMap, FullViewIsTheShownGamesWithNothingSelected) {
  MapFixture small(1, 2000);
  MapFixture large(1, 2700);
  RecordedMap shown(map::TerritoryCache::Use::Redraws, 1024);
  shown.show(small.game);
  shown.showFullView();
  shown.view().selectedX = 5;
  shown.show(large.game);
  shown.showFullView();
  EXPECT_EQ(shown.view().window, (model::ViewWindow{0, 2700, 0, 2700}));
  EXPECT_DOUBLE_EQ(shown.view().drawScale, 10000.0 / 1700);
  EXPECT_EQ(shown.view().selectedX, 0);
}

TEST(UniverseMap, AOneDrawingMapKeepsNoTerritoryPicture) {
  MapFixture f = gameWithTerritory(1);
  toolkit::ScriptedPrompter prompter;
  RecordedMap shown(map::TerritoryCache::Use::OneDrawing, 1024);
  shown.show(f.game);
  shown.showFullView();
  shown.switches().on[map::kBorders] = true;
  ASSERT_TRUE(shown.redraw({prompter}));
  EXPECT_EQ(shown.canvas().ops(DrawOp::Kind::Point).size(), 1u);
  EXPECT_FALSE(shown.territory().holdsPicture());
}

}  // namespace
}  // namespace corvane
