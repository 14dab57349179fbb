// The Fleets and Threats overlays through the recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/fleet_marks.h"
#include "map/layers.h"
#include "map/planet_marks.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using model::Fleet;
using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

// The fixture's universe: MaxCoord 2000, so the stored point (x, y) is the game's
// (x + 1000, 2000 - y), and at full view 10 canvas units a light-year.
constexpr int kMaxCoord = 2000;

Fleet fleetAt(int owner, int number, int storedX, int storedY, std::optional<int32_t> ships = 1) {
  Fleet f;
  f.ownerNo = static_cast<int16_t>(owner);
  f.number = number;
  f.x = storedX + 1000;
  f.y = kMaxCoord - storedY;
  f.ships = ships;
  return f;
}

Fleet headingTo(Fleet f, int storedX, int storedY) {
  f.destX = storedX + 1000;
  f.destY = kMaxCoord - storedY;
  return f;
}

Fleet armed(Fleet f, std::optional<int32_t> eta = std::nullopt) {
  f.warship = f.ships;
  f.eta = eta;
  return f;
}

map::CanvasPoint at(const MapFixture& f, int storedX, int storedY) {
  return map::toCanvas(f.view, storedX, storedY);
}

TEST(FleetsLayer, OneMarkPerPointSizedByItsShipsWithTheFleetsCounted) {
  MapFixture f;
  f.game.fleets = {
      fleetAt(2, 1, 300, 400, 1),
      fleetAt(2, 4, 300, 400, 2),
      fleetAt(3, 9, 300, 400, 5),             // one point
      fleetAt(5, 2, 600, 100, std::nullopt),  // size unknown: one ship
      fleetAt(0, 3, 700, 700, 40),            // owner not told: grey
  };
  testing::scramble(f.canvas);
  map::drawFleets(f.layer());

  const std::vector<DrawOp> marks = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(marks.size(), 3u);
  struct Mark {
    map::CanvasPoint at;
    int ships;
    Colour colour;
  };
  // By point, the game's y first: from the bottom of the map up.
  const Mark expected[] = {{at(f, 700, 700), 40, {160, 160, 160}},
                           {at(f, 300, 400), 8, map::playerColour(f.game, 3)},  // player 3 has most ships
                           {at(f, 600, 100), 1, map::playerColour(f.game, 5)}};
  for (size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(marks[i].x1, expected[i].at.x);
    EXPECT_FLOAT_EQ(marks[i].y1, expected[i].at.y);
    EXPECT_DOUBLE_EQ(marks[i].r, static_cast<float>(map::stackMarkRadius(expected[i].ships)));
    // A ring, leaving the planet it orbits in sight.
    EXPECT_EQ(marks[i].state.fillStyle, toolkit::FillStyle::None);
    EXPECT_EQ(marks[i].state.outlineStyle, toolkit::OutlineStyle::Solid);
    EXPECT_EQ(marks[i].state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(marks[i].state.lineWidth, 2);
    EXPECT_EQ(marks[i].colour, expected[i].colour);
  }
  EXPECT_GT(map::stackMarkRadius(8), map::stackMarkRadius(1));
  EXPECT_GT(map::stackMarkRadius(40), map::stackMarkRadius(8));

  // Only the stack of three is counted, beside its mark, after every mark.
  const std::vector<DrawOp> texts = f.canvas.ops(DrawOp::Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "3");
  EXPECT_EQ(texts[0].state.textColour, (Colour{255, 255, 255}));
  EXPECT_FLOAT_EQ(texts[0].x1, marks[1].x1 + marks[1].r);
  EXPECT_FLOAT_EQ(texts[0].y1, marks[1].y1 - marks[1].r);
  EXPECT_EQ(f.canvas.ops().back().kind, DrawOp::Kind::Text);
  EXPECT_TRUE(f.canvas.ops(DrawOp::Kind::Line).empty());  // no destination known
}

// A stack is drawn in the colour of the race with most ships there; on a tie the lower
// player; a fleet whose owner was not told counts only where no known race is there.
TEST(FleetStacks, TheRaceWithMostShipsGivesTheColour) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::optional<int32_t>>> fleets;  // owner, ships
    int owner;
    int ships;
  };
  const Case cases[] = {
      {"one race", {{4, 2}, {4, 3}}, 4, 5},
      {"most ships, not most fleets", {{2, 1}, {2, 1}, {6, 5}}, 6, 7},
      {"a tie: the lower player", {{9, 3}, {5, 3}}, 5, 6},
      {"a size not told is one ship", {{3, std::nullopt}, {3, std::nullopt}, {8, 1}}, 3, 3},
      {"an unknown owner's many ships", {{0, 40}, {7, 1}}, 7, 41},
      {"only unknown owners", {{0, 2}}, 0, 2},
      {"past 400 ships a fleet counts as 400", {{1, 5000}}, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::FleetTable fleets;
    int number = 0;
    for (const auto& [owner, ships] : c.fleets) fleets.push_back(fleetAt(owner, ++number, 200, 200, ships));
    fleets.push_back(fleetAt(1, 99, 900, 900));  // elsewhere
    const map::FleetStacks stacked = map::stackFleets(fleets);
    ASSERT_EQ(stacked.stacks.size(), 2u);
    // By the game's y, which grows up the map: the stack at stored (200, 200) is the higher.
    const map::FleetStack& s = stacked.stacks[1];
    EXPECT_EQ(s.x, 1200);
    EXPECT_EQ(s.count, static_cast<int>(c.fleets.size()));
    EXPECT_EQ(s.owner, c.owner);
    EXPECT_EQ(s.ships, c.ships);
    for (int i = 0; i < s.count; ++i)
      EXPECT_EQ(stacked.order[static_cast<size_t>(s.first + i)], i);  // table order
  }
}

TEST(FleetsLayer, ALineToEachDestinationKnownUnderTheMarks) {
  MapFixture f;
  f.game.fleets = {
      headingTo(fleetAt(2, 1, 300, 400), 800, 900), headingTo(fleetAt(3, 1, 100, 100), 100, 100),  // already there
      fleetAt(4, 1, 500, 500),  // no destination
  };
  f.game.fleets[2].destX = 1700;  // half a destination is none
  testing::scramble(f.canvas);
  map::drawFleets(f.layer());

  const std::vector<DrawOp> lines = f.canvas.ops(DrawOp::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].x1, at(f, 300, 400).x);
  EXPECT_FLOAT_EQ(lines[0].y1, at(f, 300, 400).y);
  EXPECT_FLOAT_EQ(lines[0].x2, at(f, 800, 900).x);
  EXPECT_FLOAT_EQ(lines[0].y2, at(f, 800, 900).y);
  EXPECT_EQ(lines[0].colour, map::playerColour(f.game, 2));
  EXPECT_EQ(lines[0].state.lineWidth, 1);
  EXPECT_EQ(lines[0].state.penMode, toolkit::PenMode::Copy);
  EXPECT_EQ(f.canvas.ops().front().kind, DrawOp::Kind::Line);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Circle).size(), 3u);
}

TEST(FleetsLayer, ZoomedInOnlyWhatTheViewShowsGrowingWithTheZoom) {
  MapFixture f;
  f.game.fleets = {
      headingTo(fleetAt(2, 1, 100, 100), 900, 900),  // in the view, heading out of it
      headingTo(fleetAt(2, 2, 900, 100), 100, 900),  // its line crosses the view
      headingTo(fleetAt(2, 3, 900, 900), 950, 950),  // nowhere near the view
  };
  f.zoom(0, 0, 500);
  map::drawFleets(f.layer());
  const int k = map::markerScale(f.game, f.view);
  ASSERT_GT(k, 1);
  const std::vector<DrawOp> marks = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_FLOAT_EQ(marks[0].r, static_cast<float>(map::stackMarkRadius(1) * k));
  EXPECT_EQ(marks[0].state.lineWidth, k);
  EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Line).size(), 2u);
}

TEST(ThreatsLayer, ARingRoundEachThreateningFleetWithItsArrival) {
  struct Case {
    const char* what;
    std::vector<Fleet> fleets;
    std::vector<map::CanvasPoint> rings;
    std::vector<int> ringShips;  // the ships of the stack each ring goes round
    std::vector<std::string> texts;
  };
  // The user (player 1) holds planet 1 at stored (300, 400); player 4 is allied.
  const MapFixture layout;
  auto p = [&](int x, int y) { return at(layout, x, y); };
  const Case cases[] = {
      {"a warship near, with its arrival", {armed(fleetAt(2, 1, 350, 400, 3), 2)}, {p(350, 400)}, {3}, {"ETA 2"}},
      {"arrival not known: the ring alone", {armed(fleetAt(2, 1, 350, 400))}, {p(350, 400)}, {1}, {}},
      {"an allied race's fleet", {armed(fleetAt(4, 1, 310, 400), 1)}, {}, {}, {}},
      {"an unarmed fleet", {fleetAt(2, 1, 300, 400)}, {}, {}, {}},
      {"the user's own warships", {armed(fleetAt(1, 1, 300, 400), 0)}, {}, {}, {}},
      {"beyond the distance", {armed(fleetAt(2, 1, 300, 501))}, {}, {}, {}},
      {"at the distance", {armed(fleetAt(2, 1, 300, 500))}, {p(300, 500)}, {1}, {}},
      {"heading for the user's planet from far away",
       {[] {
         Fleet f = armed(fleetAt(2, 1, 900, 50, 4), 6);
         f.destPlanetNo = 1;
         return f;
       }()},
       {p(900, 50)},
       {4},
       {"ETA 6"}},
      // One ring per point, round every fleet there, with the soonest arrival of the threats.
      {"a stack with two threats and a friend",
       {armed(fleetAt(2, 1, 300, 420, 2), 3), armed(fleetAt(3, 5, 300, 420, 1), 1), fleetAt(4, 2, 300, 420, 7)},
       {p(300, 420)},
       {10},
       {"ETA 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture f(1);
    f.place(1, 300, 400);
    f.set(1, model::Col::OwnerNo, model::Cell::fromInt16(1));
    f.game.myRace = 1;
    f.game.allied[4] = true;
    f.game.fleets = c.fleets;
    testing::scramble(f.canvas);
    map::drawThreats(f.layer());

    const std::vector<DrawOp> rings = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(rings.size(), c.rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
      EXPECT_FLOAT_EQ(rings[i].x1, c.rings[i].x);
      EXPECT_FLOAT_EQ(rings[i].y1, c.rings[i].y);
      // Outside the fleets' mark there.
      EXPECT_FLOAT_EQ(rings[i].r, static_cast<float>(map::stackMarkRadius(c.ringShips[i]) + 30));
      EXPECT_EQ(rings[i].colour, (Colour{255, 0, 0}));
      EXPECT_EQ(rings[i].state.fillStyle, toolkit::FillStyle::None);
      EXPECT_EQ(rings[i].state.outlineStyle, toolkit::OutlineStyle::Solid);
      EXPECT_EQ(rings[i].state.penMode, toolkit::PenMode::Copy);
      EXPECT_EQ(rings[i].state.lineWidth, 2);
    }
    // Four ticks across each ring on its diagonals, after the rings.
    const std::vector<DrawOp> ticks = f.canvas.ops(DrawOp::Kind::Line);
    ASSERT_EQ(ticks.size(), 4 * rings.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
      const DrawOp& ring = rings[i / 4];
      const double inX = ticks[i].x1 - ring.x1, inY = ticks[i].y1 - ring.y1;
      const double outX = ticks[i].x2 - ring.x1, outY = ticks[i].y2 - ring.y1;
      EXPECT_NEAR(std::hypot(inX, inY), ring.r - 15, 0.01);
      EXPECT_NEAR(std::hypot(outX, outY), ring.r + 25, 0.01);
      EXPECT_NEAR(std::fabs(inX), std::fabs(inY), 0.01);  // on a diagonal
      EXPECT_EQ(ticks[i].colour, (Colour{255, 0, 0}));
      EXPECT_EQ(ticks[i].state.lineWidth, 2);
    }
    if (!ticks.empty()) {
      EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Line).size(), 4 * rings.size());
      EXPECT_EQ(f.canvas.ops()[rings.size()].kind, DrawOp::Kind::Line);
    }
    // Each arrival white beside its ring, over a black shadow a pixel down and right, so it
    // reads on the user's territory whatever its colour.
    std::vector<std::string> texts, shadows;
    for (const DrawOp& t : f.canvas.ops(DrawOp::Kind::Text)) {
      ASSERT_FALSE(rings.empty());
      const bool shadow = t.state.textColour == Colour{0, 0, 0};
      if (!shadow) {
        EXPECT_EQ(t.state.textColour, (Colour{255, 255, 255}));
      }
      (shadow ? shadows : texts).push_back(t.text);
      EXPECT_FLOAT_EQ(t.x1, rings[0].x1 + rings[0].r + (shadow ? 1 : 0));
      EXPECT_FLOAT_EQ(t.y1, rings[0].y1 + (shadow ? 1 : 0));
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(shadows, c.texts);
  }
}

}  // namespace
}  // namespace corvane
