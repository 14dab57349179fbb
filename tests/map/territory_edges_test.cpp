#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

// MaxCoord 2300: LyPerCell is exactly 2, so cell (i, j) stands for the stored point (2i, 2j).
constexpr int kEvenCells = 2300;
constexpr double kL = 2;

Colour colourOf(const MapFixture& f, int player) {
  const model::Rgb c = f.game.colours.of(player);
  return {c.red, c.green, c.blue};
}

// A grid whose every cell is held by owner(i, j).
void fillGrid(MapFixture& f, const std::function<int(int, int)>& owner) {
  model::InfluenceGrid& g = f.game.grid.emplace(f.game.geometry.gridCells);
  for (int i = 0; i <= g.cells(); ++i)
    for (int j = 0; j <= g.cells(); ++j) {
      const int p = owner(i, j);
      g.set(i, j, static_cast<int16_t>(p), static_cast<int16_t>(p ? 100 : 0));
    }
}

struct ExpectedDot {
  double x, y;  // stored coordinates, before the view transform
  int player;
};

void expectDots(const MapFixture& f, const std::vector<ExpectedDot>& expected) {
  const auto points = f.canvas.ops(DrawOp::Kind::Point);
  ASSERT_EQ(points.size(), expected.size());
  const double s = f.view.drawScale;
  for (size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(points[k].x1, static_cast<float>((expected[k].x - f.view.window.x0) * s));
    EXPECT_FLOAT_EQ(points[k].y1, static_cast<float>((expected[k].y - f.view.window.y0) * s));
    EXPECT_EQ(points[k].colour, colourOf(f, expected[k].player));
  }
}

TEST(TerritoryEdgesLayer, LoneHeldCellMarkedOnFourSidesPassByPass) {
  MapFixture f(0, kEvenCells);
  fillGrid(f, [](int i, int j) { return i == 100 && j == 200 ? 3 : 0; });
  f.canvas.setPenMode(toolkit::PenMode::Merge);
  f.canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  map::drawTerritoryEdges(f.layer());
  // Along Y in column 100 (x = 200): the pair (199, 200) puts cell 200's dot at 199 + 1.5
  // cells, the pair (200, 201) at 200 - 1.5 cells. Then along X in row 200 (y = 400).
  expectDots(f, {{200, 200.5 * kL, 3}, {200, 198.5 * kL, 3}, {100.5 * kL, 400, 3}, {98.5 * kL, 400, 3}});
  for (const DrawOp& op : f.canvas.ops()) {
    EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::Solid);
    EXPECT_EQ(op.state.lineWidth, 2);  // 1024 pixels: 15360 twips
  }
}

TEST(TerritoryEdgesLayer, TwoRacesMeetingGiveOneDotEachThreeCellsApart) {
  MapFixture f(0, kEvenCells);
  fillGrid(f, [](int, int j) { return j <= 300 ? 2 : 5; });
  map::drawTerritoryEdges(f.layer());
  // Every column but the one on the left edge of the view (x = 0), nothing along X.
  std::vector<ExpectedDot> expected;
  for (int i = 1; i <= 650; ++i) {
    expected.push_back({i * kL, 298.5 * kL, 2});
    expected.push_back({i * kL, 301.5 * kL, 5});
  }
  expectDots(f, expected);
}

struct PlayerNoCase {
  const char* name;
  Cell playerNo;  // PlayerNo of race 2
  int drawnIn;    // 0: no dot
};

TEST(TerritoryEdgesLayer, OnlyTheHeldSideIsMarkedInItsPlayersColour) {
  const std::vector<PlayerNoCase> cases = {
      {"own number", Cell::fromInt16(2), 2},
      {"another number", Cell::fromInt16(7), 7},
      {"no number", Cell(), 0},
  };
  for (const PlayerNoCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(0, kEvenCells);
    f.setRace(2, model::Attr::PlayerNo, c.playerNo);
    fillGrid(f, [](int i, int) { return i <= 300 ? 2 : 0; });
    map::drawTerritoryEdges(f.layer());
    std::vector<ExpectedDot> expected;
    if (c.drawnIn)
      for (int j = 1; j <= 650; ++j) expected.push_back({298.5 * kL, j * kL, c.drawnIn});
    expectDots(f, expected);
  }
}

struct EdgeCase {
  int y0;
  size_t dots;
};

TEST(TerritoryEdgesLayer, PairsOnTheViewEdgeGiveNothing) {
  // The boundary pair (300, 301) stands for y = 600; the window's x runs 100..300, so
  // columns 51..149 lie strictly inside.
  const EdgeCase cases[] = {{600, 0}, {599, 2 * 99}, {400, 0}, {401, 2 * 99}};
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.y0);
    MapFixture f(0, kEvenCells);
    fillGrid(f, [](int, int j) { return j <= 300 ? 2 : 5; });
    f.zoom(100, c.y0, 200);
    map::drawTerritoryEdges(f.layer());
    const auto points = f.canvas.ops(DrawOp::Kind::Point);
    EXPECT_EQ(points.size(), c.dots);
    if (!points.empty()) {
      EXPECT_FLOAT_EQ(points[0].x1, static_cast<float>((102 - 100) * f.view.drawScale));
    }
  }
}

struct DotCase {
  int pixels, maxCoord, zoomWidth;  // zoomWidth 0: full view
  int lineWidth;
};

TEST(TerritoryEdgesLayer, DotSizeFollowsCanvasWidthAndZoom) {
  const DotCase cases[] = {
      {492, kEvenCells, 0, 1},   // 7380 twips
      {1002, kEvenCells, 0, 2},  // 15030 twips
      {1002, 2700, 900, 5},      // a third: 2 x 3 / 1.1 = 5.45
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pixels << " px, zoom " << c.zoomWidth);
    MapFixture f(0, c.maxCoord);
    fillGrid(f, [](int i, int j) { return i == 200 && j == 200 ? 1 : 0; });
    if (c.zoomWidth) f.zoom(300, 300, c.zoomWidth);
    toolkit::RecordingCanvas canvas(c.pixels);
    canvas.setLineWidth(9);
    map::LayerContext ctx{f.game, f.view, f.switches, canvas, f.prompter};
    map::drawTerritoryEdges(ctx);
    const auto points = canvas.ops(DrawOp::Kind::Point);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].state.lineWidth, c.lineWidth);
  }
}

TEST(TerritoryEdgesLayer, WithoutAGridNothingIsDrawn) {
  MapFixture f(0, kEvenCells);
  map::drawTerritoryEdges(f.layer());
  EXPECT_TRUE(f.canvas.ops().empty());
}

}  // namespace
}  // namespace corvane
