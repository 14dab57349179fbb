/*
 * Tests the layer that marks owned planets with a black halo, a disc in the owner's colour and,
 * where there is a starbase, a yellow ring. Each test builds a fixture with colours for owners 3
 * and 5, places planets, draws, and compares the recorded circles in order with radius, colours
 * and drawing state. The order counts because later circles cover earlier ones: the halos of all
 * planets come first, then disc and ring planet by planet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using testing::scramble;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kOwner3{10, 20, 30};
constexpr Colour kOwner5{200, 100, 50};

// Registers different colours for owners 3 and 5, so that a disc's fill shows whose colour the
// layer looked up.
MapFixture ownedFixture(int planets, int maxCoord = 2000) {
  MapFixture f(planets, maxCoord);
  f.game.colours.set(3, {kOwner3.red, kOwner3.green, kOwner3.blue});
  f.game.colours.set(5, {kOwner5.red, kOwner5.green, kOwner5.blue});
  return f;
}

// One circle in canvas units. The fill colour is compared only when the style is solid, so the
// unfilled rings leave it at its default.
struct Expected {
  float r;
  Colour outline;
  Colour fill;
  toolkit::FillStyle fillStyle;
};
constexpr toolkit::FillStyle kSolid = toolkit::FillStyle::Solid;
constexpr toolkit::FillStyle kNone = toolkit::FillStyle::None;

void expectCircles(const std::vector<DrawOp>& ops, const std::vector<Expected>& expected, int lineWidth) {
  // Stops here on a wrong count, before the loop can index past the end of the expected circles.
  ASSERT_EQ(ops.size(), expected.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "circle " << i);
    EXPECT_EQ(ops[i].kind, DrawOp::Kind::Circle);
    EXPECT_FLOAT_EQ(ops[i].r, expected[i].r);
    EXPECT_EQ(ops[i].colour, expected[i].outline);
    EXPECT_EQ(ops[i].state.fillStyle, expected[i].fillStyle);
    if (expected[i].fillStyle == kSolid) {
      EXPECT_EQ(ops[i].state.fillColour, expected[i].fill);
    }
    EXPECT_EQ(ops[i].state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(ops[i].state.outlineStyle, toolkit::OutlineStyle::Solid);
    EXPECT_EQ(ops[i].state.lineWidth, lineWidth);
  }
}

TEST(OwnedPlanetsLayer, HaloDiscAndStarbaseRingAtFullView) {
  struct Case {
    const char* name;
    Cell starbase;
    bool hasStarbase;
  };
  const Case cases[] = {
      {"starbase", Cell::fromText("Space Station"), true},
      {"None", Cell::fromText("None"), false},
      {"never reported", Cell(), false},
      {"empty text", Cell::fromText(""), false},
      {"none in lower case", Cell::fromText("none"), true},  // only the exact "None" means none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f = ownedFixture(1);
    f.place(1, 500, 400);
    f.set(1, Col::OwnerNo, Cell::fromInt16(3));
    f.set(1, Col::Starbase, c.starbase);
    scramble(f.canvas);
    map::drawOwnedPlanets(f.layer());
    // The halo reaches 10 units past the outermost mark: 80 round a ring of 70, 40 round a bare
    // disc of 30.
    std::vector<Expected> expected = {{c.hasStarbase ? 80.0f : 40.0f, kBlack, kBlack, kSolid},
                                      {30, kBlack, kOwner3, kSolid}};
    // The ring comes last and has no fill, so the owner's disc inside it stays visible.
    if (c.hasStarbase) expected.push_back({70, kYellow, {}, kNone});
    expectCircles(f.canvas.ops(), expected, 1);
    for (const DrawOp& op : f.canvas.ops()) {
      EXPECT_FLOAT_EQ(op.x1, 5000);
      EXPECT_FLOAT_EQ(op.y1, 4000);
    }
    // What the layer leaves behind: the last fill style it set.
    EXPECT_EQ(f.canvas.state().fillStyle, c.hasStarbase ? kNone : kSolid);
  }
}

// k is floor(2100 / width) / 2, rounded half to even and at least 1, and the line width is k / 2
// under the same rule. Width 300 gives floor 7, 3.5, so k 4 and lines of 2; width 210 gives k 5,
// and 2.5 rounds down to 2.
TEST(OwnedPlanetsLayer, MarksGrowWithKOutlinesAtHalfTheRate) {
  struct Case {
    int zoomWidth;  // 0: full view; MaxCoord 2100
    int k, lineWidth;
  };
  const Case cases[] = {
      {0, 1, 1}, {1050, 1, 1}, {700, 2, 1}, {350, 3, 2}, {300, 4, 2}, {210, 5, 2}, {175, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom width " << c.zoomWidth);
    MapFixture f = ownedFixture(1, 2100);
    // Lies inside even the narrowest view used here, 100 to 275 both ways.
    f.place(1, 150, 160);
    f.set(1, Col::OwnerNo, Cell::fromInt16(5));
    f.set(1, Col::Starbase, Cell::fromText("Orbital Fort"));
    if (c.zoomWidth) f.zoom(100, 100, c.zoomWidth);
    scramble(f.canvas);
    map::drawOwnedPlanets(f.layer());
    const float k = static_cast<float>(c.k);
    expectCircles(
        f.canvas.ops(),
        {{80 * k, kBlack, kBlack, kSolid}, {30 * k, kBlack, kOwner5, kSolid}, {70 * k, kYellow, {}, kNone}},
        c.lineWidth);
  }
}

// A halo drawn later could cover a neighbour's disc, hence the separate first pass. Owner numbers
// of 0, -1 and Empty all count as unowned.
TEST(OwnedPlanetsLayer, AllHalosBeforeAnyDiscAndUnownedUntouched) {
  MapFixture f = ownedFixture(5);
  for (int p = 1; p <= 5; ++p) f.place(p, 100 * p, 500);
  f.set(1, Col::OwnerNo, Cell::fromInt16(3));
  f.set(1, Col::Starbase, Cell::fromText("Starbase"));
  f.set(2, Col::OwnerNo, Cell::fromInt16(0));
  f.set(2, Col::Starbase, Cell::fromText("Starbase"));  // a starbase alone does not make it owned
  // An owner number held as text still counts, and picks the colour of owner 5.
  f.set(3, Col::OwnerNo, Cell::fromText("5"));
  f.set(3, Col::Starbase, Cell::fromText("None"));
  f.set(5, Col::OwnerNo, Cell::fromInt16(-1));  // planet 4: OwnerNo Empty
  map::drawOwnedPlanets(f.layer());
  const auto& ops = f.canvas.ops();
  expectCircles(ops,
                {{80, kBlack, kBlack, kSolid},
                 {40, kBlack, kBlack, kSolid},
                 {30, kBlack, kOwner3, kSolid},
                 {70, kYellow, {}, kNone},
                 {30, kBlack, kOwner5, kSolid}},
                1);
  // Planets 1 and 3 for the halos, then planet 1's disc and ring, then planet 3's disc.
  const float xs[] = {1000, 3000, 1000, 1000, 3000};
  for (size_t i = 0; i < ops.size(); ++i) EXPECT_FLOAT_EQ(ops[i].x1, xs[i]) << i;
}

TEST(OwnedPlanetsLayer, OnlyPlanetsStrictlyInsideTheView) {
  MapFixture f = ownedFixture(5);
  f.zoom(100, 200, 300);  // x 100..400, y 200..500
  // The first four planets lie on one edge each and must be left out; the fifth is 1 ly inside two
  // edges.
  const int at[5][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}};
  for (int p = 1; p <= 5; ++p) {
    f.place(p, at[p - 1][0], at[p - 1][1]);
    f.set(p, Col::OwnerNo, Cell::fromInt16(3));
  }
  map::drawOwnedPlanets(f.layer());
  ASSERT_EQ(f.canvas.ops().size(), 2u);  // halo and disc of planet 5
  // 1 ly from the left edge at 10000 / 300 units to the ly, so about 33.3; y is 299 ly from the
  // view's origin.
  EXPECT_FLOAT_EQ(f.canvas.ops()[0].x1, static_cast<float>(10000.0 / 300));
  EXPECT_FLOAT_EQ(f.canvas.ops()[0].y1, static_cast<float>(299 * (10000.0 / 300)));
}

}  // namespace
}  // namespace corvane
