#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "map/layers.h"
#include "map/redraw.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;
using testing::scramble;
using toolkit::Colour;
using toolkit::DrawOp;

// MaxCoord 2300: LyPerCell is exactly 2, so cell (i, j) stands for the stored point (2i, 2j).
constexpr int kEvenCells = 2300;

model::InfluenceGrid& gridOf(MapFixture& f) { return f.game.grid.emplace(f.game.geometry.gridCells); }

struct ProgressLog {
  std::vector<std::pair<int, int>> calls;
  map::Progress callback() {
    return [this](int value, int maximum) { calls.emplace_back(value, maximum); };
  }
};

// The progress a painting reports: 0 of N + 1, every tenth column, then N + 1.
std::vector<std::pair<int, int>> paintingProgress(int n) {
  std::vector<std::pair<int, int>> calls{{0, n + 1}};
  for (int i = 0; i <= n; i += 10) calls.emplace_back(i, n + 1);
  calls.emplace_back(n + 1, n + 1);
  return calls;
}

struct StrengthCase {
  Colour race;
  int strength;
  Colour expected;
};

TEST(BordersLayer, StrengthDimsEachChannelRoundedHalfToEven) {
  const StrengthCase cases[] = {
      {{255, 128, 7}, 100, {255, 128, 7}}, {{255, 255, 255}, 50, {128, 128, 128}},  // 127.5 -> 128
      {{50, 10, 250}, 5, {2, 0, 12}},  // 2.5 -> 2, 0.5 -> 0, 12.5 -> 12
      {{150, 0, 0}, 7, {11, 0, 0}},    // 7 / 100 x 150 = 10.500000000000002 -> 11
      {{255, 0, 1}, 1, {3, 0, 0}},
  };
  for (const StrengthCase& c : cases) {
    SCOPED_TRACE(c.strength);
    MapFixture f(0, kEvenCells);
    f.game.colours.set(3, {c.race.red, c.race.green, c.race.blue});
    gridOf(f).set(100, 200, 3, static_cast<int16_t>(c.strength));
    map::drawBorders(f.layer(), f.territory);
    const auto points = f.canvas.ops(DrawOp::Kind::Point);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].colour, c.expected);
    EXPECT_FLOAT_EQ(points[0].x1, static_cast<float>(200 * f.view.drawScale));
    EXPECT_FLOAT_EQ(points[0].y1, static_cast<float>(400 * f.view.drawScale));
  }
}

TEST(BordersLayer, HeldCellsColumnByColumnAtTheirRoundedPoints) {
  MapFixture f(0, 2000);  // LyPerCell 1000 / 650 = 1.538...
  model::InfluenceGrid& g = gridOf(f);
  const int n = g.cells();
  g.set(1, 3, 4, 100);  // (2, 5): rounded, not cut off
  g.set(1, 1, 2, 100);  // (2, 2)
  g.set(0, 5, 2, 100);  // x = 0 is the left edge of the full view
  g.set(2, 0, 2, 100);  // y = 0 is the top edge
  g.set(3, 2, 0, 0);    // nobody's
  g.set(n, n, 5, 100);  // (1000, 1000)
  g.set(n, 4, 5, 100);  // (1000, 6)
  map::drawBorders(f.layer(), f.territory);
  const auto points = f.canvas.ops(DrawOp::Kind::Point);
  const double s = f.view.drawScale;
  const std::pair<double, double> expected[] = {{2, 2}, {2, 5}, {1000, 6}, {1000, 1000}};
  ASSERT_EQ(points.size(), std::size(expected));
  for (size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(points[k].x1, static_cast<float>(expected[k].first * s));
    EXPECT_FLOAT_EQ(points[k].y1, static_cast<float>(expected[k].second * s));
  }
}

TEST(BordersLayer, ZoomedPaintsOnlyCellsStrictlyInsideAndLeavesTheCache) {
  MapFixture f(0, kEvenCells);
  f.zoom(100, 200, 100);  // stored x 100..200, y 200..300: columns 50..100, rows 100..150
  model::InfluenceGrid& g = gridOf(f);
  for (auto [i, j] : {std::pair{50, 120}, {51, 101}, {99, 149}, {100, 120}, {60, 100}, {60, 150}})
    g.set(i, j, 1, 100);
  f.territory.keep(toolkit::CanvasPicture{nullptr, 42});
  map::drawBorders(f.layer(), f.territory);
  const auto points = f.canvas.ops(DrawOp::Kind::Point);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].x1, 200);  // (102 - 100) x 100
  EXPECT_FLOAT_EQ(points[0].y1, 200);  // (202 - 200) x 100
  EXPECT_FLOAT_EQ(points[1].x1, 9800);
  EXPECT_FLOAT_EQ(points[1].y1, 9800);
  EXPECT_EQ(f.territory.picture().id, 42);
  EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Background).empty());
}

struct DotCase {
  int pixels, maxCoord, zoomWidth;  // zoomWidth 0: full view
  int lineWidth;
};

TEST(BordersLayer, DotSizeFollowsCanvasWidthAndZoom) {
  const DotCase cases[] = {
      {492, 2300, 0, 2},      // 7380 twips
      {1002, 2300, 0, 3},     // 15030 twips
      {1002, 2700, 900, 5},   // a third: 2 x 3 / 1.1 = 5.45
      {492, 2700, 900, 3},    // 1 x 3 / 1.1 = 2.73
      {1002, 2000, 1000, 4},  // half: 2 x 2 / 1.1 = 3.64
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pixels << " px, MaxCoord " << c.maxCoord << ", zoom " << c.zoomWidth);
    MapFixture f(0, c.maxCoord);
    if (c.zoomWidth) f.zoom(300, 300, c.zoomWidth);
    gridOf(f).set(200, 200, 1, 100);
    toolkit::RecordingCanvas canvas(c.pixels);
    scramble(canvas);
    map::LayerContext ctx{f.game, f.view, f.switches, canvas, f.prompter};
    map::TerritoryCache territory;
    map::drawBorders(ctx, territory);
    const auto points = canvas.ops(DrawOp::Kind::Point);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].state.lineWidth, c.lineWidth);
    EXPECT_EQ(points[0].state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(points[0].state.outlineStyle, toolkit::OutlineStyle::Solid);
  }
}

TEST(BordersLayer, FullViewPictureIsKeptAndPutBackWithoutProgress) {
  MapFixture f(0, kEvenCells);
  gridOf(f).set(10, 10, 2, 100);
  ProgressLog log;
  f.ctx().progress = log.callback();

  map::drawBorders(f.layer(), f.territory);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).size(), 1u);
  EXPECT_EQ(log.calls, paintingProgress(650));
  ASSERT_TRUE(f.territory.holdsPicture());
  const int picture = f.territory.picture().id;
  EXPECT_NE(picture, 0);

  f.canvas.reset();
  log.calls.clear();
  map::drawBorders(f.layer(), f.territory);
  ASSERT_EQ(f.canvas.ops().size(), 1u);
  EXPECT_EQ(f.canvas.ops()[0].kind, DrawOp::Kind::Background);
  EXPECT_EQ(f.canvas.background(), picture);
  EXPECT_TRUE(log.calls.empty());

  // A colour change drops the picture: the next full view paints again, in the new colour.
  f.game.colours.set(2, {10, 20, 30});
  f.territory.drop();
  f.canvas.reset();
  map::drawBorders(f.layer(), f.territory);
  const auto points = f.canvas.ops(DrawOp::Kind::Point);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].colour, (Colour{10, 20, 30}));
  ASSERT_TRUE(f.territory.holdsPicture());
  EXPECT_NE(f.territory.picture().id, picture);
}

// A picture drawn once (render's file) takes no picture of the territory, which would only
// cost a copy of the canvas: the full view is painted each time, the canvas never snapshot.
TEST(BordersLayer, OneDrawingKeepsNoPicture) {
  MapFixture f(0, kEvenCells);
  gridOf(f).set(10, 10, 2, 100);
  map::TerritoryCache once(map::TerritoryCache::Use::OneDrawing);
  for (int pass = 0; pass < 2; ++pass) {
    f.canvas.reset();
    map::drawBorders(f.layer(), once);
    EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).size(), 1u);
    EXPECT_FALSE(once.holdsPicture());
    EXPECT_EQ(f.canvas.snapshots(), 0);
  }
}

TEST(BordersLayer, ZoomedPaintingReportsEveryTenthColumn) {
  MapFixture f(0, kEvenCells);
  f.zoom(100, 100, 50);  // most columns lie outside, the progress still counts them
  gridOf(f);
  ProgressLog log;
  f.ctx().progress = log.callback();
  map::drawBorders(f.layer(), f.territory);
  EXPECT_EQ(log.calls, paintingProgress(650));
  EXPECT_FALSE(f.territory.holdsPicture());
}

TEST(BordersLayer, WithoutAGridNothingIsDrawn) {
  MapFixture f(0, kEvenCells);
  ProgressLog log;
  f.ctx().progress = log.callback();
  map::drawBorders(f.layer(), f.territory);
  EXPECT_TRUE(f.canvas.ops().empty());
  EXPECT_TRUE(log.calls.empty());
  EXPECT_FALSE(f.territory.holdsPicture());
}

TEST(BordersLayer, RedrawsReuseThePictureUntilSwitchedOff) {
  MapFixture f(0, kEvenCells);
  gridOf(f).set(10, 10, 2, 100);
  f.switches.on[map::kBorders] = true;
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).size(), 1u);
  ASSERT_TRUE(f.territory.holdsPicture());
  const int picture = f.territory.picture().id;

  // Cached: the redraw removes the background and clears, the layer puts the picture back.
  f.canvas.reset();
  map::redrawUniverse(f.ctx());
  EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Point).empty());
  EXPECT_EQ(f.canvas.background(), picture);

  // Switched off: no picture and no dots; the kept picture stays for later.
  f.switches.on[map::kBorders] = false;
  f.canvas.reset();
  map::redrawUniverse(f.ctx());
  EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Point).empty());
  EXPECT_EQ(f.canvas.background(), 0);
  EXPECT_EQ(f.territory.picture().id, picture);

  // Zoomed in: painted afresh, the full-view picture untouched.
  f.switches.on[map::kBorders] = true;
  f.zoom(0, 0, 100);
  f.view.zoomState = map::ZoomState::Idle;
  f.canvas.reset();
  map::redrawUniverse(f.ctx());
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).size(), 1u);
  EXPECT_EQ(f.canvas.background(), 0);
  EXPECT_EQ(f.territory.picture().id, picture);
}

// Painted (after a load, a colour change, a resize) or put back from the kept picture (after
// any other toggle), the territory leaves the same drawing state to the layers after it: the
// orbital rings over it keep their outline width, one set of switches one picture.
TEST(BordersLayer, PaintedOrPutBackItLeavesTheSameDrawingState) {
  MapFixture f(1, kEvenCells);
  gridOf(f).set(10, 10, 2, 100);
  f.game.myRace = 3;
  f.place(1, 500, 600);
  f.set(1, model::Col::OwnerNo, model::Cell::fromInt16(3));
  f.set(1, model::Col::Starbase, model::Cell::fromText("Space Station"));
  f.switches.on[map::kBorders] = true;
  f.switches.on[map::kOrbitalRadius] = true;  // every redraw asks, and takes the default of 100 ly
  const struct {
    const char* what;
    std::function<void()> change;
    bool painted;
  } steps[] = {
      {"first drawing", [] {}, true},
      {"another layer switched on", [&] { f.switches.on[map::kScanning] = true; }, false},
      {"and off", [&] { f.switches.on[map::kScanning] = false; }, false},
      {"a colour changed", [&] { f.territory.drop(); }, true},
      {"the same switches again", [] {}, false},
  };
  std::vector<toolkit::DrawState> rings;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    f.canvas.reset();
    map::redrawUniverse(f.ctx());
    EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Point).empty(), !step.painted);
    EXPECT_EQ(f.canvas.background() != 0, !step.painted);
    const auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);  // the green disc and the black one inside it
    for (const DrawOp& c : circles) rings.push_back(c.state);
    EXPECT_EQ(circles[0].state.lineWidth, 3);  // the territory's dots on 1024 pixels
  }
  for (const toolkit::DrawState& s : rings) {
    EXPECT_EQ(s.lineWidth, rings[0].lineWidth);
    EXPECT_EQ(s.outlineStyle, rings[0].outlineStyle);
    EXPECT_EQ(s.penMode, rings[0].penMode);
  }
}

}  // namespace
}  // namespace corvane
