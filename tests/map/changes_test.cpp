/*
 * Checks the layer that marks what changed between two years: rings around planets and hatching
 * over territory. Each test builds a fixture for the current year and, where a comparison is
 * needed, a second one for the earlier year. The two meet in a ComparedYear, which the layer
 * context reaches through a pointer, so the earlier fixture and the change list must outlive the
 * drawing call. The recorded circles and points are then compared, in drawing order, with an
 * expected list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "map/changes.h"
#include "map/layers.h"
#include "map/planet_marks.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using analysis::ChangeKind;
using analysis::PlanetChange;
using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

// MaxCoord 2300: LyPerCell is exactly 2, so cell (i, j) stands for the stored point (2i, 2j).
constexpr int kEvenCells = 2300;

// Sets planetNo and row to the same number; the other fields of the change keep their defaults.
PlanetChange change(int row, ChangeKind kind) {
  PlanetChange c;
  c.planetNo = row;
  c.row = row;
  c.kind = kind;
  return c;
}

// r is the radius at marker scale 1; the test multiplies it by the scale of the view.
struct Ring {
  int row;
  float r;
  ChangeKind kind;
};

TEST(ChangesLayer, RingPerPlanetAndKindInTheKindsColour) {
  struct Case {
    const char* name;
    std::vector<PlanetChange> changes;
    std::vector<Ring> rings;
    bool zoomed = false;
  };
  // The first ring of a planet has radius 55 and the next kind on the same planet 20 more. The
  // count starts again for each planet, so planet 3 is back at 55 after planet 2 reached 75. Rows
  // 0 and 7 fall outside a table of three and must be skipped.
  const Case cases[] = {
      {"one kind", {change(1, ChangeKind::Captured)}, {{1, 55, ChangeKind::Captured}}},
      {"two kinds on one planet ring outwards",
       {change(2, ChangeKind::Colonised), change(2, ChangeKind::StarbaseBuilt), change(3, ChangeKind::FirstSeen)},
       {{2, 55, ChangeKind::Colonised}, {2, 75, ChangeKind::StarbaseBuilt}, {3, 55, ChangeKind::FirstSeen}}},
      {"not seen since is no change",
       {change(1, ChangeKind::NotSeenSince), change(2, ChangeKind::DefencesFell)},
       {{2, 55, ChangeKind::DefencesFell}}},
      {"a row the table does not have", {change(7, ChangeKind::Abandoned), change(0, ChangeKind::Abandoned)}, {}},
      // Zoomed to x 0..500: planet 3 at x 800 is outside; the marks grow with the zoom.
      {"outside the view",
       {change(1, ChangeKind::PopulationFell), change(3, ChangeKind::StarbaseLost)},
       {{1, 55 * 1, ChangeKind::PopulationFell}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(3);
    f.place(1, 100, 200);
    f.place(2, 300, 400);
    f.place(3, 800, 250);
    if (c.zoomed) f.zoom(0, 0, 500);
    const MapFixture before(3);
    const map::ComparedYear compared{before.game, c.changes};
    map::LayerContext layer = f.layer();
    layer.compared = &compared;
    // Upsets the canvas settings first, so the state checks below pass only if the layer sets them
    // itself.
    testing::scramble(f.canvas);
    map::drawChanges(layer);

    const std::vector<DrawOp> circles = f.canvas.ops(DrawOp::Kind::Circle);
    // Fatal, because the loop indexes circles and rings side by side.
    ASSERT_EQ(circles.size(), c.rings.size());
    const int k = map::markerScale(f.game, f.view);
    for (size_t i = 0; i < circles.size(); ++i) {
      SCOPED_TRACE(i);
      const map::CanvasPoint at = map::canvasPosition(layer, c.rings[i].row);
      EXPECT_FLOAT_EQ(circles[i].x1, at.x);
      EXPECT_FLOAT_EQ(circles[i].y1, at.y);
      EXPECT_FLOAT_EQ(circles[i].r, c.rings[i].r * k);
      EXPECT_EQ(circles[i].colour, map::changeColour(c.rings[i].kind));
      EXPECT_EQ(circles[i].state.fillStyle, toolkit::FillStyle::None);
      EXPECT_EQ(circles[i].state.outlineStyle, toolkit::OutlineStyle::Solid);
      EXPECT_EQ(circles[i].state.penMode, toolkit::PenMode::Copy);
      // The outline grows with the marker scale but never gets thinner than 2: scale 1 gives 2,
      // scale 3 gives 3.
      EXPECT_EQ(circles[i].state.lineWidth, k >= 2 ? k : 2);
    }
    EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Point).empty());
  }
}

TEST(ChangesLayer, EveryKindDrawnHasAColourOfItsOwn) {
  for (ChangeKind a : map::kDrawnChanges)
    for (ChangeKind b : map::kDrawnChanges)
      if (a != b) {
        EXPECT_NE(map::changeColour(a), map::changeColour(b)) << int(a) << " " << int(b);
      }
}

// layer().compared is left unset here, and the layer must return before it records a single
// operation.
TEST(ChangesLayer, NoYearComparedDrawsNothing) {
  MapFixture f(1);
  f.place(1, 100, 200);
  map::drawChanges(f.layer());
  EXPECT_TRUE(f.canvas.ops().empty());
}

void fillGrid(model::Game& game, const std::function<int(int, int)>& owner) {
  model::InfluenceGrid& g = game.grid.emplace(game.geometry.gridCells);
  // Cells run from 0 to g.cells() inclusive, one more than the count. An owner of 0 means nobody
  // and gets strength 0, any other holder gets 100.
  for (int i = 0; i <= g.cells(); ++i)
    for (int j = 0; j <= g.cells(); ++j) {
      const int p = owner(i, j);
      g.set(i, j, static_cast<int16_t>(p), static_cast<int16_t>(p ? 100 : 0));
    }
}

// Turns the game's colour type into the canvas's, so it can be compared with a recorded operation.
Colour colourOf(const model::Game& game, int player) {
  const model::Rgb c = game.colours.of(player);
  return {c.red, c.green, c.blue};
}

// Territory gained and lost: the cells whose holder differs, on every fourth diagonal, in the
// new holder's colour, grey where nobody holds them any more; unchanged cells draw nothing.
TEST(ChangesLayer, TerritoryThatChangedHandsIsHatchedInTheNewHoldersColour) {
  MapFixture f(0, kEvenCells);
  MapFixture before(0, kEvenCells);
  // Before: player 3 holds the block 100..107 x 200..203; player 5 holds column 300.
  fillGrid(before.game, [](int i, int j) {
    if (i >= 100 && i < 108 && j >= 200 && j < 204) return 3;
    return i == 300 ? 5 : 0;
  });
  // After: player 5 took the block's left half; column 300 is nobody's; player 3 kept the rest.
  fillGrid(f.game, [](int i, int j) {
    if (i >= 100 && i < 104 && j >= 200 && j < 204) return 5;
    if (i >= 104 && i < 108 && j >= 200 && j < 204) return 3;
    return 0;
  });
  const std::vector<PlanetChange> none;
  const map::ComparedYear compared{before.game, none};
  map::LayerContext layer = f.layer();
  layer.compared = &compared;
  map::drawChanges(layer);

  struct Dot {
    int i, j;
    Colour colour;
  };
  // Filled column by column with rising j, the order in which the layer paints. The block's left
  // half gives one dot per column, (100, 200), (101, 203), (102, 202) and (103, 201); column 300
  // gives each j divisible by 4. The block's right half kept its holder and adds nothing.
  std::vector<Dot> expected;
  for (int i = 100; i < 104; ++i)
    for (int j = 200; j < 204; ++j)
      if ((i + j) % 4 == 0) expected.push_back({i, j, colourOf(f.game, 5)});
  // Cell coordinates 0 and 1150 lie on the view's edge and are not drawn.
  for (int j = 1; j < f.game.geometry.gridCells; ++j)
    if ((300 + j) % 4 == 0) expected.push_back({300, j, map::kTerritoryLostColour});

  const std::vector<DrawOp> points = f.canvas.ops(DrawOp::Kind::Point);
  ASSERT_EQ(points.size(), expected.size());
  const double s = f.view.drawScale;
  for (size_t n = 0; n < points.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FLOAT_EQ(points[n].x1, static_cast<float>(2 * expected[n].i * s));
    EXPECT_FLOAT_EQ(points[n].y1, static_cast<float>(2 * expected[n].j * s));
    EXPECT_EQ(points[n].colour, expected[n].colour);
  }

  // Without the earlier year's grid there is nothing to compare: no hatching.
  before.game.grid.reset();
  // compared refers to before.game, so it sees the grid disappear. The canvas still holds the
  // first drawing's points, and an unchanged count therefore means that this call added none.
  map::drawChanges(layer);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).size(), points.size());
}

}  // namespace
}  // namespace corvane
