// Value after terraforming and empire expansion.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;
using Rgb3 = std::array<int, 3>;

Rgb3 rgb(Colour c) { return {c.red, c.green, c.blue}; }
Cell text(const char* s) { return Cell::fromText(s); }

// The colour both layers give a planet they cannot rate; the radius is then 30 in either.
constexpr Rgb3 kGrey{80, 60, 60};

// Both layers set their whole state: copy, no outline, width 1, solid fill in the disc colour.
void expectOwnState(const DrawOp& op) {
  EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
  EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::None);
  EXPECT_EQ(op.state.lineWidth, 1);
  EXPECT_EQ(op.state.fillStyle, toolkit::FillStyle::Solid);
  // This ties the fill to the recorded disc colour; the callers check the colour itself.
  EXPECT_EQ(op.state.fillColour, op.colour);
}

// Each value set here differs from the one expectOwnState wants, so a layer that omits a setter
// fails. It has to run before the layer draws.
void leaveForeignState(MapFixture& f) {
  f.canvas.setPenMode(toolkit::PenMode::Merge);
  f.canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
  f.canvas.setLineWidth(5);
  f.canvas.setFillStyle(toolkit::FillStyle::None);
}

TEST(TerraformValue, RedBelowZeroGreenAboveGreyWithoutData) {
  struct Case {
    Cell value;
    float radius;
    Rgb3 colour;
  };
  // The radius is 1.5 * v above zero and 3.33 * |v| below, rounded half to even: 3 gives 4.5 and
  // so 4, -10 gives 33.3 and so 33. Zero is drawn like an absent value, and a number held as text
  // counts as a number.
  const Case cases[] = {
      {Cell(), 30, kGrey},  // no terraforming data
      {Cell::fromDouble(0), 30, kGrey},
      {Cell::fromDouble(1), 2, {0, 255, 0}},  // 1.5 to even: 2
      {Cell::fromDouble(3), 4, {0, 255, 0}},  // 4.5 to even: 4
      {Cell::fromDouble(10), 15, {0, 255, 0}},
      {Cell::fromDouble(100), 150, {0, 255, 0}},
      {Cell::fromDouble(-1), 3, {255, 0, 0}},
      {Cell::fromDouble(-10), 33, {255, 0, 0}},
      {Cell::fromDouble(-30), 100, {255, 0, 0}},  // 99.9
      {text("-45"), 150, {255, 0, 0}},            // 149.85
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.textValue());
    MapFixture f(1);
    f.place(1, 500, 500);
    f.set(1, Col::TerraValue, c.value);
    leaveForeignState(f);
    map::drawTerraformValue(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].r, c.radius);
    EXPECT_EQ(rgb(circles[0].colour), c.colour);
    expectOwnState(circles[0]);
  }
}

TEST(TerraformValue, GreyThenRedThenGreenSoGoodPlanetsLieOnTop) {
  MapFixture f(4);
  const double values[] = {20, -5, 0, 7};
  for (int k = 1; k <= 4; ++k) {
    f.place(k, 100 * k, 100);
    f.set(k, Col::TerraValue, Cell::fromDouble(values[k - 1]));
  }
  map::drawTerraformValue(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 4u);
  // Inside a pass the table order holds, so planet 1 comes before planet 4. The stored x times the
  // full view's scale of 10 gives the canvas x.
  const float order[] = {300, 200, 100, 400};  // planet 3 grey, 2 red, then 1 and 4 green
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(circles[i].x1, order[i] * 10) << i;
  EXPECT_EQ(rgb(circles[1].colour), (Rgb3{255, 0, 0}));
  EXPECT_EQ(rgb(circles[3].colour), (Rgb3{0, 255, 0}));
}

TEST(TerraformValue, PlanetsOnTheEdgesOfTheViewAreNotDrawnInAnyPass) {
  MapFixture f(6);
  f.zoom(100, 200, 300);
  const int at[6][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}, {399, 201}};
  // Planets 1 to 4 lie on the four borders with values for grey, red, green and red, so a pass
  // without the edge test would add a circle. Planets 5 and 6 are 1 ly inside two borders.
  const double values[] = {0, -10, 10, -10, 10, -10};
  for (int k = 1; k <= 6; ++k) {
    f.place(k, at[k - 1][0], at[k - 1][1]);
    f.set(k, Col::TerraValue, Cell::fromDouble(values[k - 1]));
  }
  map::drawTerraformValue(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  // Planet 6 comes before planet 5 despite the table order, because red is drawn before green.
  EXPECT_EQ(circles[0].r, 33);  // planet 6, red pass; not scaled by the zoom
  EXPECT_FLOAT_EQ(circles[0].x1, 299 * 10000.0f / 300);
  EXPECT_EQ(circles[1].r, 15);  // planet 5, green pass
  EXPECT_FLOAT_EQ(circles[1].x1, 1 * 10000.0f / 300);
}

// The cases fit v = round((1.5 * iron + bora + 2 * germ) * hab / 450). With 90, 60, 30 and hab 50
// that is 255 * 50 / 450 = 28.33, so 28.
TEST(Expansion, ThreeBandsBySizeAndColour) {
  // Only boranium with hab 100 (or -100): v = round(b / 4.5).
  struct Case {
    const char* what;
    const char *iron, *bora, *germ;
    double hab;
    float radius;
    Rgb3 colour;
  };
  // Up to v 0 the radius is 50 and blue grows as v falls. From 1 to 24 the radius is 100 and green
  // is 128 + 5.1 * v, so 10 gives 179. From 25 the radius is 125 and red is 2.55 * (v - 25), so 50
  // gives 63.75 and then 64. Blue and red stop at 255.
  const Case cases[] = {
      {"v 0", "0", "1", "0", 0, 50, {255, 0, 0}},
      {"v -20", "0", "90", "0", -100, 50, {255, 0, 113}},
      {"v -50: blue capped", "0", "225", "0", -100, 50, {255, 0, 255}},
      {"v 1", "0", "4.5", "0", 100, 100, {255, 133, 0}},
      {"v 24", "0", "108", "0", 100, 100, {255, 250, 0}},
      {"v 25", "0", "112.5", "0", 100, 125, {0, 255, 0}},
      {"v 50", "0", "225", "0", 100, 125, {64, 255, 0}},
      {"v 125", "0", "562.5", "0", 100, 125, {255, 255, 0}},
      {"v 200: red capped", "0", "900", "0", 100, 125, {255, 255, 0}},
      {"v 75: raw product 127.49.. gives 127", "0", "337.5", "0", 100, 125, {127, 255, 0}},
      {"weights 1.5, 1, 2", "90", "60", "30", 50, 125, {8, 255, 0}},  // 28.33 -> 28
      {"v 0.5 rounds to 0", "0", "2.25", "0", 100, 50, {255, 0, 0}},
      {"v 1.5 rounds to 2", "0", "6.75", "0", 100, 100, {255, 138, 0}},
      {"unknown ironium counts 0", "Unknown", "45", "0", 100, 100, {255, 179, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture f(1);
    f.place(1, 500, 500);
    f.set(1, Col::IronMC, text(c.iron));
    f.set(1, Col::BoraMC, text(c.bora));
    f.set(1, Col::GermMC, text(c.germ));
    f.set(1, Col::Hab, Cell::fromDouble(c.hab));
    leaveForeignState(f);
    map::drawExpansion(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].r, c.radius);
    // The v 75 case is sensitive to how the product is computed: an exact 127.5 would round to the
    // even 128, but the floating-point result lies just below and gives 127.
    EXPECT_EQ(rgb(circles[0].colour), c.colour);
    expectOwnState(circles[0]);
  }
}

TEST(Expansion, GreyWithoutBoranium) {
  for (const char* bora : {"0", "Unknown", ""}) {
    SCOPED_TRACE(bora);
    MapFixture f(1);
    f.place(1, 500, 500);
    // With ironium 80 and germanium 70 the formula alone would give 260 * 100 / 450 = 57.8 and a
    // disc of radius 125. Grey shows that missing boranium overrides the other minerals.
    f.set(1, Col::IronMC, text("80"));
    // The zero-length entry skips the call, so that run covers a cell the test never sets.
    if (*bora) f.set(1, Col::BoraMC, text(bora));
    f.set(1, Col::GermMC, text("70"));
    f.set(1, Col::Hab, Cell::fromDouble(100));
    map::drawExpansion(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].r, 30);
    EXPECT_EQ(rgb(circles[0].colour), kGrey);
    EXPECT_EQ(rgb(circles[0].state.fillColour), kGrey);
  }
}

TEST(Expansion, PlanetsOnTheEdgesOfTheViewAreNotDrawn) {
  MapFixture f(6);
  f.zoom(100, 200, 300);
  const int at[6][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}, {399, 201}};
  for (int k = 1; k <= 6; ++k) {
    f.place(k, at[k - 1][0], at[k - 1][1]);
    // 112.5 * 100 / 450 = 25, the lowest v of the top band, hence radius 125 below.
    f.set(k, Col::BoraMC, text("112.5"));
    f.set(k, Col::Hab, Cell::fromDouble(100));
  }
  map::drawExpansion(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].r, 125);  // not scaled by the zoom
  // This layer draws in a single pass, so planet 5 comes before planet 6 as in the table.
  EXPECT_FLOAT_EQ(circles[0].x1, 1 * 10000.0f / 300);
  EXPECT_FLOAT_EQ(circles[1].x1, 299 * 10000.0f / 300);
}

}  // namespace
}  // namespace corvane
