/*
 * Checks the lines and arrowheads the stargate layer draws between planets with gates. A test
 * places gates with their ranges, turns on one or more switches, calls map::drawStargates and
 * reads the recorded lines back in stored coordinates. The expected vectors are compared in order,
 * because a later line covers an earlier one on the same path. A pair within the source's range
 * gets arrowheads and a green line; a risky pair gets a plain line whose colour depends on the
 * distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kArrow{0, 200, 0};
constexpr Colour kSafe{0, 255, 0};

// A line in stored coordinates (the fixture's full view has DrawScale 10, origin 0, 0).
struct Seg {
  int x1, y1, x2, y2;
  Colour c;
  bool operator==(const Seg&) const = default;
};
// gtest prints a Seg through this operator, so a failed comparison shows coordinates and colour.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") RGB(" << s.c.red << ","
            << s.c.green << "," << s.c.blue << ")";
}

enum class Switch { Safe, Complete, LowRisk, All };

struct GateFixture : MapFixture {
  explicit GateFixture(int planets, int maxCoord = 2000) : MapFixture(planets, maxCoord) {}
  void gate(int row, int x, int y, double range) {
    place(row, x, y);
    set(row, model::Col::GateRange, model::Cell::fromDouble(range));
  }
  void on(Switch s) {
    if (s == Switch::Safe || s == Switch::All) switches.on[map::kSafeStargates] = true;
    if (s == Switch::Complete || s == Switch::All) switches.on[map::kCompleteStargates] = true;
    if (s == Switch::LowRisk || s == Switch::All) switches.on[map::kLowRiskStargates] = true;
  }
  // Every line drawn, back in stored coordinates; `colour` keeps only lines of that colour.
  std::vector<Seg> lines(const Colour* colour = nullptr) {
    std::vector<Seg> out;
    for (const DrawOp& op : canvas.ops(DrawOp::Kind::Line)) {
      if (colour && !(op.colour == *colour)) continue;
      // Inverts canvas = (stored - origin) * drawScale. Rounding removes the float error, so
      // segments compare as whole light years: 12500 / 10 + 0 gives 1250.
      auto back = [&](float v, double origin) {
        return static_cast<int>(std::lround(v / view.drawScale + origin));
      };
      out.push_back({back(op.x1, view.window.x0), back(op.y1, view.window.y0), back(op.x2, view.window.x0),
                     back(op.y2, view.window.y0), op.colour});
    }
    return out;
  }
};

// Arms 1 and 2 at one third and at two thirds: from P to P + offset.
std::vector<Seg> arrowheads(int p1x, int p1y, int p2x, int p2y, int e1x, int e1y, int e2x, int e2y) {
  // Both arms at the point nearer the source come first, then both at the farther one; whole
  // vectors are compared, so this order matters.
  return {{p1x, p1y, p1x + e1x, p1y + e1y, kArrow},
          {p1x, p1y, p1x + e2x, p1y + e2y, kArrow},
          {p2x, p2y, p2x + e1x, p2y + e1y, kArrow},
          {p2x, p2y, p2x + e2x, p2y + e2y, kArrow}};
}

TEST(StargateLayer, WorkedPairOnlyTheLongerRangeReaches) {
  // Ranges 100 and 300, 250 ly apart, the 100 gate listed first.
  GateFixture f(2);
  // Gate 1 reaches 100 of the 250 ly, so its visit draws nothing. From gate 2 the arrowheads sit
  // at 1250 - 250 / 3 = 1167 and 1250 - 500 / 3 = 1083. The offsets fit arms 5 long at 45 degrees
  // to the line: 5 * 0.7071 = 3.54, rounded to 4.
  f.gate(1, 1000, 1000, 100);
  f.gate(2, 1250, 1000, 300);
  f.on(Switch::Safe);
  map::drawStargates(f.layer());
  // The second gate's visit: arrowheads pointing west at 1167 and 1083, then the line.
  std::vector<Seg> expected = arrowheads(1167, 1000, 1083, 1000, 4, 4, 4, -4);
  expected.push_back({1250, 1000, 1000, 1000, kSafe});
  EXPECT_EQ(f.lines(), expected);
}

TEST(StargateLayer, WorkedPairCompleteNetworkRiskyLineThenCoveredByTheSafeOne) {
  GateFixture f(2);
  f.gate(1, 1000, 1000, 100);
  f.gate(2, 1250, 1000, 300);
  // Green falls from 255 at the range r to 0 at 5r: 255 * (500 - 250) / 400 = 159.375. Gate 1 is
  // visited first, so its risky line ends up below the safe one from gate 2.
  f.on(Switch::Complete);
  map::drawStargates(f.layer());
  std::vector<Seg> expected{{1000, 1000, 1250, 1000, {255, 159, 0}}};  // floor(159.375)
  for (const Seg& s : arrowheads(1167, 1000, 1083, 1000, 4, 4, 4, -4)) expected.push_back(s);
  expected.push_back({1250, 1000, 1000, 1000, kSafe});
  EXPECT_EQ(f.lines(), expected);
}

struct ArrowCase {
  const char* name;
  int ax, ay, bx, by;
  std::vector<Seg> expected;
};

TEST(StargateLayer, ArrowheadsPointFromSourceToDestination) {
  const ArrowCase cases[] = {
      // East-going, t = atan(40 / 30): arm ends (+1, -5) and (-5, -1).
      {"east", 100, 100, 130, 140, arrowheads(110, 113, 120, 127, 1, -5, -5, -1)},
      // The same pair west-going: the same t, the other arm formulas.
      {"west", 130, 140, 100, 100, arrowheads(120, 127, 110, 113, -1, 5, 5, 1)},
      // North-south: t = pi / 2 both ways, so both point towards larger y.
      {"south", 200, 100, 200, 200, arrowheads(200, 133, 200, 167, 4, -4, -4, -4)},
      {"north", 200, 200, 200, 100, arrowheads(200, 167, 200, 133, 4, -4, -4, -4)},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    GateFixture f(2);
    f.gate(1, c.ax, c.ay, 200);
    f.gate(2, c.bx, c.by, 0.4);  // a destination, but rounds to no range as a source
    // The distances of 50 and 100 ly are within the range of 200, so the low-risk switch gives a
    // safe line here, arrowheads first.
    f.on(Switch::LowRisk);
    map::drawStargates(f.layer());
    std::vector<Seg> expected = c.expected;
    expected.push_back({c.ax, c.ay, c.bx, c.by, kSafe});
    EXPECT_EQ(f.lines(), expected);
  }
}

struct RangeCase {
  int distance;
  Switch sw;
  bool arrows;
  int green;  // -1: no line; 255 with arrows: the safe colour
};

// With range 100, pairs are safe up to 100 ly; risky lines reach 200 ly with the low-risk switch
// and 500 ly with the complete one. The limits themselves are still drawn.
TEST(StargateLayer, SafeAndRiskyLimits) {
  const RangeCase cases[] = {
      {100, Switch::Safe, true, 255},
      {101, Switch::Safe, false, -1},
      {100, Switch::Complete, true, 255},
      {101, Switch::Complete, false, 254},  // floor(254.3625)
      {200, Switch::Complete, false, 191},
      {300, Switch::Complete, false, 127},
      {500, Switch::Complete, false, 0},
      {501, Switch::Complete, false, -1},
      {100, Switch::LowRisk, true, 255},
      {200, Switch::LowRisk, false, 191},
      {201, Switch::LowRisk, false, -1},
      {400, Switch::LowRisk, false, -1},
      // Everything on: the line of each pair ends in the colour the last switch gives it.
      {100, Switch::All, true, 255},
      {150, Switch::All, false, 223},
      {300, Switch::All, false, 127},
      {501, Switch::All, false, -1},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "d " << c.distance << " switch " << static_cast<int>(c.sw));
    GateFixture f(2);
    f.gate(1, 500, 700, 100);
    f.gate(2, 500 + c.distance, 700, 1);  // too short to reach back
    f.on(c.sw);
    map::drawStargates(f.layer());
    const auto lines = f.lines();
    const size_t arms = c.arrows ? 4 : 0;
    // A pair gets one line even with all three switches on. Green 0 at 500 ly still counts as a
    // line, while -1 expects none.
    ASSERT_EQ(lines.size(), arms + (c.green >= 0 ? 1 : 0));
    for (size_t i = 0; i < arms; ++i) EXPECT_EQ(lines[i].c, kArrow);
    if (c.green >= 0) {
      const Colour want = c.arrows ? kSafe : Colour{255, c.green, 0};
      EXPECT_EQ(lines.back(), (Seg{500, 700, 500 + c.distance, 700, want}));
    }
  }
}

TEST(StargateLayer, RangeAndDistanceAreRoundedHalfToEven) {
  // Rounding 100.5 up to 101 would make gate 3 safe too, and cutting 100.6 down to 100 would lose
  // gate 5. Gates 2, 3 and 5 have range 1 and reach nothing.
  GateFixture f(5);
  f.gate(1, 100, 100, 100.5);  // r = 100
  f.gate(2, 200, 110, 1);      // d = round(100.499) = 100: safe
  f.gate(3, 100, 201, 1);      // d = 101: risky
  f.gate(4, 500, 500, 100.6);  // r = 101
  f.gate(5, 601, 500, 1);      // d = 101: safe
  f.on(Switch::Safe);
  map::drawStargates(f.layer());
  EXPECT_EQ(f.lines(&kSafe), (std::vector<Seg>{{100, 100, 200, 110, kSafe}, {500, 500, 601, 500, kSafe}}));
}

TEST(StargateLayer, UnlimitedRangeReachesEveryGate) {
  GateFixture f(3, 5000);  // DrawScale 2.5
  f.gate(1, 10, 10, 10000);
  f.gate(2, 3990, 3990, 1);
  f.gate(3, 3990, 10, 1);
  f.on(Switch::Safe);
  map::drawStargates(f.layer());
  // The diagonal is 3980 * 1.414 = 5629 ly. Gate 3 is nearer at 3980 ly but comes second, because
  // destinations follow the table, not the distance.
  EXPECT_EQ(f.lines(&kSafe), (std::vector<Seg>{{10, 10, 3990, 3990, kSafe}, {10, 10, 3990, 10, kSafe}}));
  EXPECT_EQ(f.lines(&kArrow).size(), 8u);
}

TEST(StargateLayer, PairsInTableOrderSkippingPlanetsWithoutGates) {
  GateFixture f(6);
  f.gate(1, 100, 100, 500);
  f.gate(2, 110, 100, 0);  // no gate
  f.gate(3, 200, 100, 500);
  f.place(4, 120, 100);  // Empty range (basic data)
  f.gate(5, 300, 100, 500);
  f.gate(6, 130, 100, -5);
  f.on(Switch::Safe);
  map::drawStargates(f.layer());
  // Rows with an empty, zero or negative range are neither source nor destination. The three gates
  // left reach one another, so each pair appears once per direction, sorted by source row and then
  // destination row.
  EXPECT_EQ(f.lines(&kSafe), (std::vector<Seg>{{100, 100, 200, 100, kSafe},
                                               {100, 100, 300, 100, kSafe},
                                               {200, 100, 100, 100, kSafe},
                                               {200, 100, 300, 100, kSafe},
                                               {300, 100, 100, 100, kSafe},
                                               {300, 100, 200, 100, kSafe}}));
}

TEST(StargateLayer, LinesGoThroughTheViewTransformUnclippedAndSetTheState) {
  GateFixture f(2);
  f.gate(1, 300, 300, 500);
  f.gate(2, 700, 300, 1);  // outside the zoomed view
  f.zoom(200, 200, 400);   // DrawScale 25
  f.canvas.setPenMode(toolkit::PenMode::Merge);
  f.canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  f.canvas.setLineWidth(6);
  f.on(Switch::Safe);
  map::drawStargates(f.layer());
  const auto ops = f.canvas.ops(DrawOp::Kind::Line);
  ASSERT_EQ(ops.size(), 5u);
  const DrawOp& line = ops.back();
  EXPECT_FLOAT_EQ(line.x1, 2500);
  EXPECT_FLOAT_EQ(line.y1, 2500);
  // (700 - 200) * 25 = 12500, past the canvas edge at 10000.
  EXPECT_FLOAT_EQ(line.x2, 12500);
  EXPECT_FLOAT_EQ(line.y2, 2500);
  for (const DrawOp& op : ops) {
    EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::Solid);
    EXPECT_EQ(op.state.lineWidth, 1);
  }
}

}  // namespace
}  // namespace corvane
