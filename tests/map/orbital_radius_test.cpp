/*
 * Tests the layer that draws a ring, at a distance the user types, round the user's starbase
 * planets. A test places planets in a fixture, may script an answer, calls drawOrbitalRadius and
 * reads back the operations the canvas recorded. A ring is two discs, a green one and then a black
 * one 2 ly smaller on top, so the order of operations matters as much as the radii.
 */
#include <gtest/gtest.h>

#include "map/layers.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kGreen{0, 128, 0};
constexpr Colour kBlack{0, 0, 0};

// MaxCoord 2000 (DrawScale 10), MyRace 3, planet 1 the user's starbase planet.
struct OrbitalFixture : MapFixture {
  OrbitalFixture() : MapFixture(1, 2000) {
    game.myRace = 3;
    switches.on[map::kOrbitalRadius] = true;
    own(1, 500, 600, "Space Station");
  }
  // Gives the planet the same owner number as myRace, without which the layer would pass it over
  // whatever its starbase text.
  void own(int row, int x, int y, const char* starbase) {
    place(row, x, y);
    set(row, Col::OwnerNo, Cell::fromInt16(3));
    set(row, Col::Starbase, Cell::fromText(starbase));
  }
};

// Two draws must give two prompts: the answer is not kept from one redraw to the next.
TEST(OrbitalRadius, AsksForTheRadiusEveryTime) {
  OrbitalFixture f;
  map::drawOrbitalRadius(f.layer());
  map::drawOrbitalRadius(f.layer());
  ASSERT_EQ(f.prompter.asked().size(), 2u);
  const auto& a = f.prompter.asked()[0];
  EXPECT_EQ(a.kind, toolkit::ScriptedPrompter::Asked::Kind::Input);
  EXPECT_EQ(a.text, "Enter ly distance to show from your orbitals:");
  EXPECT_EQ(a.title, "Enter Value");
  EXPECT_EQ(a.defaultAnswer, "100");
}

struct AnswerCase {
  const char* answer;
  int outer;  // ly; 0: nothing to draw, and the layer says so
};

TEST(OrbitalRadius, AnswerGivesTheRingOrNothing) {
  // Leading digits are enough (150ly reads as 150) and halves round to even: 3.5 and 4.5 both give
  // 4, 2.5 gives 2. The inner disc is 2 ly smaller, so a radius of 2 or less draws nothing and 3
  // is the smallest ring, with an inner radius of 1.
  const AnswerCase cases[] = {
      {"100", 100},     {"3", 3},   {"150ly", 150}, {"3.5", 4}, {"4.5", 4},  {" 12 ", 12},
      {"99999", 32767},  // beyond 16 bits: clamped
      {"2", 0},         {"2.5", 0}, {"", 0},        {"abc", 0}, {"-200", 0}, {"-99999", 0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.answer);
    OrbitalFixture f;
    f.prompter.answerInput(c.answer);
    const bool drawn = map::drawOrbitalRadius(f.layer());
    const auto& ops = f.canvas.ops();
    if (c.outer == 0) {
      EXPECT_TRUE(ops.empty());
      EXPECT_FALSE(drawn);
      continue;
    }
    EXPECT_TRUE(drawn);
    ASSERT_EQ(ops.size(), 2u);
    // Radii are in canvas units, 10 to the ly here: an answer of 100 gives discs of 1000 and 980.
    EXPECT_FLOAT_EQ(ops[0].r, static_cast<float>(c.outer * 10.0));
    EXPECT_FLOAT_EQ(ops[1].r, static_cast<float>((c.outer - 2) * 10.0));
    for (const DrawOp& op : ops) {
      EXPECT_FLOAT_EQ(op.x1, 5000);
      EXPECT_FLOAT_EQ(op.y1, 6000);
    }
  }
}

// With the green discs all down first, a neighbour's green cannot cover a black centre where rings
// overlap. An answer of 50 gives radii 500 and 480.
TEST(OrbitalRadius, AllGreenDiscsBeforeAllBlackOnesWithInheritedState) {
  MapFixture g(2, 2000);
  g.game.myRace = 3;
  for (int row : {1, 2}) {
    g.place(row, 100 * row, 100);
    g.set(row, Col::OwnerNo, Cell::fromInt16(3));
    g.set(row, Col::Starbase, Cell::fromText("Orbital Fort"));
  }
  // Only the fill colour is the layer's own; the rest comes from whoever drew before.
  g.canvas.setPenMode(toolkit::PenMode::Merge);
  g.canvas.setFillStyle(toolkit::FillStyle::None);
  g.canvas.setOutlineStyle(toolkit::OutlineStyle::None);
  g.canvas.setLineWidth(3);
  g.prompter.answerInput("50");
  map::drawOrbitalRadius(g.layer());
  const auto& ops = g.canvas.ops();
  ASSERT_EQ(ops.size(), 4u);
  const struct {
    float x, r;
    Colour c;
  } expected[] = {{1000, 500, kGreen}, {2000, 500, kGreen}, {1000, 480, kBlack}, {2000, 480, kBlack}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(ops[i].x1, expected[i].x);
    EXPECT_FLOAT_EQ(ops[i].r, expected[i].r);
    EXPECT_EQ(ops[i].colour, expected[i].c);
    EXPECT_EQ(ops[i].state.fillColour, expected[i].c);
    EXPECT_EQ(ops[i].state.penMode, toolkit::PenMode::Merge);
    EXPECT_EQ(ops[i].state.fillStyle, toolkit::FillStyle::None);
    EXPECT_EQ(ops[i].state.outlineStyle, toolkit::OutlineStyle::None);
    EXPECT_EQ(ops[i].state.lineWidth, 3);
  }
  // The fill colour is not put back: black from the last inner disc stays for whatever draws next.
  EXPECT_EQ(g.canvas.state().fillColour, kBlack);
}

TEST(OrbitalRadius, OnlyTheUsersStarbasePlanetsInView) {
  MapFixture f(7, 2000);
  f.game.myRace = 3;
  f.zoom(100, 100, 400);  // 100..500 both ways
  auto planet = [&](int row, int x, Cell owner, Cell starbase) {
    f.place(row, x, 300);
    f.set(row, Col::OwnerNo, std::move(owner));
    f.set(row, Col::Starbase, std::move(starbase));
  };
  planet(1, 200, Cell::fromInt16(3), Cell::fromText("Space Station"));  // yes
  planet(2, 210, Cell::fromInt16(3), Cell::fromText("None"));           // no starbase
  planet(3, 220, Cell::fromInt16(4), Cell::fromText("Space Station"));  // another race
  planet(4, 100, Cell::fromInt16(3), Cell::fromText("Space Station"));  // on the view edge
  planet(5, 600, Cell::fromInt16(3), Cell::fromText("Space Station"));  // outside, ring would reach in
  planet(6, 230, Cell::fromInt16(3), Cell());                           // not "None": counts
  planet(7, 240, Cell(), Cell());                                       // never reported
  f.prompter.answerInput("100");
  map::drawOrbitalRadius(f.layer());
  const auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  // Rows 1 and 6 qualify and give two discs each; the outer discs come first, in row order.
  ASSERT_EQ(circles.size(), 4u);
  // 25 canvas units to the ly: x 200 is 100 ly from the view's left edge and lands at 2500, x 230
  // at 3250.
  const float scale = static_cast<float>(10000.0 / 400);
  EXPECT_FLOAT_EQ(circles[0].x1, 100 * scale);
  EXPECT_FLOAT_EQ(circles[1].x1, 130 * scale);
}

// An Empty OwnerNo must not match a myRace of 0. The true result says that the radius was usable,
// not that something was painted.
TEST(OrbitalRadius, NoRaceChosenMatchesNothing) {
  MapFixture f(2, 2000);
  f.game.myRace = 0;
  f.place(1, 200, 200);  // never reported: OwnerNo and Starbase Empty
  f.place(2, 300, 300);
  f.set(2, Col::OwnerNo, Cell::fromInt16(3));
  f.set(2, Col::Starbase, Cell::fromText("Space Station"));
  f.switches.on[map::kOrbitalRadius] = true;
  EXPECT_TRUE(map::drawOrbitalRadius(f.layer()));  // default answer 100: a ring, round no planet
  EXPECT_TRUE(f.canvas.ops().empty());
}

}  // namespace
}  // namespace corvane
