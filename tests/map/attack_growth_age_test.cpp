// Difficulty of attack, growth and report age: fixed-size discs on a green-to-red scale.
#include <gtest/gtest.h>

#include <array>
#include <optional>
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

// An array of ints compares with == inside std::optional, and gtest prints its three numbers when
// an expectation fails.
Rgb3 rgb(Colour c) { return {c.red, c.green, c.blue}; }
Cell text(const char* s) { return Cell::fromText(s); }

// The race number the tests store in game.myRace wherever the layer looks at the owner; kMe + 1
// stands for another race.
constexpr int16_t kMe = 3;

// A planet in the middle of the map that every one of the three layers marks.
void fillPlanet(MapFixture& f, int row) {
  // Population feeds both attack and growth, growth also asks for resources, owner and
  // habitability, and the two age columns serve report age. The caller must set game.myRace to kMe
  // before drawing, or the growth disc is missing because the planet counts as another race's.
  f.set(row, Col::Population, text("25000"));
  f.set(row, Col::Resources, text("40"));
  f.set(row, Col::OwnerNo, Cell::fromInt16(kMe));
  f.set(row, Col::Hab, Cell::fromDouble(100));
  f.set(row, Col::AgeYears, Cell::fromDouble(5));
  f.set(row, Col::AgeText, text("5 years"));
}

// One row per layer under test. The three draw functions share a signature, so a plain function
// pointer is enough, and radius is the expected size in canvas units, not in universe units.
struct Layer {
  const char* name;
  void (*draw)(const map::LayerContext&);
  float radius;
};
const Layer kLayers[] = {
    {"attack", map::drawAttack, 50},
    {"growth", map::drawGrowth, 50},
    {"report age", map::drawReportAge, 60},
};

// Runs each layer in both views with the same planet, so that a disc which grew with the zoom, or
// which relied on drawing state set by an earlier layer, would fail.
TEST(ValueDiscs, SetTheirOwnDrawingStateAndKeepTheirSizeWhenZoomed) {
  for (bool zoomed : {false, true}) {
    for (const Layer& layer : kLayers) {
      SCOPED_TRACE(std::string(layer.name) + (zoomed ? " zoomed" : " full view"));
      MapFixture f(1, 2000);
      f.game.myRace = kMe;
      fillPlanet(f, 1);
      f.place(1, 500, 400);
      if (zoomed) f.zoom(450, 350, 100);  // a tenth of the universe: markers of other layers grow
      // Whatever an earlier layer left behind.
      f.canvas.setPenMode(toolkit::PenMode::Merge);
      // Pen mode, outline, width and fill all start at values other than those expected below, so
      // a setting the layer forgets to make shows up in the recorded state.
      f.canvas.setOutlineStyle(toolkit::OutlineStyle::None);
      f.canvas.setLineWidth(4);
      f.canvas.setFillStyle(toolkit::FillStyle::None);

      layer.draw(f.layer());
      auto circles = f.canvas.ops(DrawOp::Kind::Circle);
      ASSERT_EQ(circles.size(), 1u);
      const DrawOp& c = circles[0];
      // The radius is compared without any scale factor: 50 stays 50 in the zoomed pass, although
      // the position does change.
      EXPECT_EQ(c.r, layer.radius);
      EXPECT_EQ(c.state.penMode, toolkit::PenMode::Copy);
      EXPECT_EQ(c.state.outlineStyle, toolkit::OutlineStyle::Solid);
      EXPECT_EQ(c.state.lineWidth, 1);
      EXPECT_EQ(c.state.fillStyle, toolkit::FillStyle::Solid);
      EXPECT_EQ(c.state.fillColour, c.colour);  // fill and outline in the same colour
      // The canvas is 10,000 units wide: 1000 universe units across give a scale of 10, the 100 of
      // the zoomed view give 100. The planet at 500, 400 thus lands at 5000, 4000 in full view and
      // at 5000, 5000 when zoomed.
      const float scale = zoomed ? 100.0f : 10.0f;
      const float x0 = zoomed ? 450.0f : 0.0f, y0 = zoomed ? 350.0f : 0.0f;
      EXPECT_FLOAT_EQ(c.x1, (500 - x0) * scale);
      EXPECT_FLOAT_EQ(c.y1, (400 - y0) * scale);
    }
  }
}

TEST(ValueDiscs, PlanetsOnTheEdgesOfTheViewAreNotDrawn) {
  for (const Layer& layer : kLayers) {
    SCOPED_TRACE(layer.name);
    MapFixture f(6, 2000);
    f.game.myRace = kMe;
    f.zoom(100, 200, 300);  // x 100..400, y 200..500
    // The first four points lie exactly on the left, right, top and bottom edge. The last two are
    // one unit inside, near opposite corners, so each of the four edges is tested from both sides.
    const int at[6][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}, {399, 201}};
    // Planet rows count from 1, the array from 0.
    for (int k = 1; k <= 6; ++k) {
      fillPlanet(f, k);
      f.place(k, at[k - 1][0], at[k - 1][1]);
    }
    layer.draw(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);  // only the two just inside
    // Rows 5 and 6 come out in that order, at about 33.3 and 9966.7 canvas units.
    EXPECT_FLOAT_EQ(circles[0].x1, (101 - 100) * 10000.0f / 300);
    EXPECT_FLOAT_EQ(circles[1].x1, (399 - 100) * 10000.0f / 300);
  }
}

// What one planet shows in a layer: nothing, or a disc of this colour.
std::optional<Rgb3> shown(MapFixture& f, void (*draw)(const map::LayerContext&)) {
  // The canvas keeps adding to its recorded operations, so this works once per fixture: a second
  // call would also find the first disc. That is why the callers build a new MapFixture for each
  // case.
  draw(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  if (circles.empty()) return std::nullopt;
  // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void.
  EXPECT_EQ(circles.size(), 1u);
  return rgb(circles[0].colour);
}

TEST(DifficultyOfAttack, RedFromPopulationPlusFiftyForAStarbase) {
  struct Case {
    Cell population;
    Cell starbase;
    std::optional<Rgb3> colour;
  };
  // The expected reds fit one step per 4,878.05 people or so, rounded down, with green making up
  // the rest to 255. For example 500,000 people give 102.5, so 102 and 153. A starbase adds 50
  // after the rounding: 1,000,000 people with a dock give 204 + 50 = 254.
  const Case cases[] = {
      {text("25000"), Cell(), Rgb3{5, 250, 0}},
      {text("25000"), text("Orbital Fort"), Rgb3{55, 200, 0}},
      {text("25000"), text("None"), Rgb3{5, 250, 0}},  // "None" is no starbase
      {text("25000"), text(""), Rgb3{5, 250, 0}},
      {text("100000"), Cell(), Rgb3{20, 235, 0}},
      {text("500000"), Cell(), Rgb3{102, 153, 0}},
      {text("1000000"), Cell(), Rgb3{204, 51, 0}},  // just below 205: floor, not round
      {text("1243902"), Cell(), Rgb3{254, 1, 0}},
      {text("1243903"), Cell(), Rgb3{255, 0, 0}},
      {text("1000000"), text("Space Dock"), Rgb3{254, 1, 0}},
      {text("2000000"), text("Space Dock"), Rgb3{255, 0, 0}},  // capped after the surcharge
      {Cell::fromInt32(4878), Cell(), Rgb3{0, 255, 0}},
      {text("0"), text("Space Station"), std::nullopt},  // a starbase alone is nothing to take
      {Cell(), text("Space Station"), std::nullopt},
      {text("-5000"), Cell(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("population " + c.population.textValue() + ", starbase '" + c.starbase.textValue() + "'");
    // Neither an owner nor myRace is set: unlike growth, this layer has to draw its disc without
    // them.
    MapFixture f(1);
    f.place(1, 500, 500);
    f.set(1, Col::Population, c.population);
    f.set(1, Col::Starbase, c.starbase);
    EXPECT_EQ(shown(f, map::drawAttack), c.colour);
  }
}

TEST(Growth, FullnessAgainstCapacity) {
  struct Case {
    const char* what;
    double hab;
    const char* population;
    std::optional<Rgb3> colour;
  };
  // Capacity is 10,000 people per point of habitability, but at least 50,000, which is why hab 0,
  // 3 and 5 agree and 6 is the first to hold more. The percentage is floored and capped at 100,
  // then times 2.55 gives red, rounded half to even: 49,999 of 1,000,000 is 4 percent, 10.2, so
  // 10. Below zero the population is the same in both rows and the colour follows hab alone, with
  // blue fixed at 255.
  const Case cases[] = {
      {"a twentieth full", 100, "50000", Rgb3{13, 242, 0}},
      {"half full, 127.5 to even", 100, "500000", Rgb3{128, 127, 0}},
      {"full", 100, "1000000", Rgb3{255, 0, 0}},
      {"over full", 100, "3000000", Rgb3{255, 0, 0}},
      {"percent floored, not rounded", 100, "49999", Rgb3{10, 245, 0}},
      {"99 percent", 100, "999999", Rgb3{252, 3, 0}},
      {"hab 3 holds 50,000", 3, "25000", Rgb3{128, 127, 0}},
      {"hab 4 with 60,000", 4, "60000", Rgb3{255, 0, 0}},
      {"hab 0 holds 50,000", 0, "25000", Rgb3{128, 127, 0}},
      {"hab 5 holds 50,000", 5, "25000", Rgb3{128, 127, 0}},
      {"hab 6 holds 60,000", 6, "30000", Rgb3{128, 127, 0}},
      {"hab -10", -10, "120000", Rgb3{198, 0, 255}},
      {"hab -45", -45, "120000", Rgb3{1, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture f(1);
    f.game.myRace = kMe;
    f.place(1, 500, 500);
    f.set(1, Col::Hab, Cell::fromDouble(c.hab));
    f.set(1, Col::Population, text(c.population));
    f.set(1, Col::Resources, text("12"));
    f.set(1, Col::OwnerNo, Cell::fromInt16(kMe));
    EXPECT_EQ(shown(f, map::drawGrowth), c.colour);
  }
}

TEST(Growth, MinedPlanetUnderAStarbaseHoldsThreeMillion) {
  struct Case {
    const char* what;
    double hab;
    const char* starbase;
    const char* ironRate;
    const char* mines;
    Rgb3 colour;
  };
  // 1,500,000 people: half of 3,000,000, nearly four times what hab 40 holds.
  const Case cases[] = {
      {"starbase, mining, no mines", 40, "Space Station", "5", "", {128, 127, 0}},
      {"nine mines", 40, "Space Station", "5", "9", {128, 127, 0}},
      {"ten mines", 40, "Space Station", "5", "10", {255, 0, 0}},
      {"no starbase", 40, "None", "5", "", {255, 0, 0}},
      {"nothing mined", 40, "Space Station", "0", "", {255, 0, 0}},
      {"negative hab keeps its own colour", -10, "Space Station", "5", "", {198, 0, 255}},
  };
  // At 3,000,000 the planet is 50 percent full, which gives 127.5 and so 128. Without the special
  // capacity hab 40 holds 400,000, so 375 percent is capped to full red. The change comes between
  // nine and ten mines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture f(1);
    f.game.myRace = kMe;
    f.place(1, 500, 500);
    f.set(1, Col::Hab, Cell::fromDouble(c.hab));
    f.set(1, Col::Population, text("1500000"));
    f.set(1, Col::Resources, text("900"));
    f.set(1, Col::OwnerNo, Cell::fromInt16(kMe));
    f.set(1, Col::Starbase, text(c.starbase));
    f.set(1, Col::IronMR, text(c.ironRate));
    // An empty string leaves the Mines cell unset, so the cases without mines cover an unknown
    // count, not a stored zero.
    if (*c.mines) f.set(1, Col::Mines, text(c.mines));
    EXPECT_EQ(shown(f, map::drawGrowth), c.colour);
  }
}

TEST(Growth, OnlyPopulatedProducingPlanetsOfTheUsersRace) {
  struct Case {
    const char* what;
    Cell population, resources, owner;
  };
  // Each case spoils just one condition and keeps the others good, so a missing disc points to
  // that condition.
  const Case cases[] = {
      {"no resources", text("50000"), text("0"), Cell::fromInt16(kMe)},
      {"resources unknown", text("50000"), Cell(), Cell::fromInt16(kMe)},
      {"another race", text("50000"), text("20"), Cell::fromInt16(kMe + 1)},
      {"no owner", text("50000"), text("20"), Cell()},
      {"no people", text("0"), text("20"), Cell::fromInt16(kMe)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture f(1);
    f.game.myRace = kMe;
    f.place(1, 500, 500);
    // A good habitability rules out the planet's hab as the reason for an empty canvas.
    f.set(1, Col::Hab, Cell::fromDouble(100));
    f.set(1, Col::Population, c.population);
    f.set(1, Col::Resources, c.resources);
    f.set(1, Col::OwnerNo, c.owner);
    EXPECT_EQ(shown(f, map::drawGrowth), std::nullopt);
  }
}

TEST(ReportAge, TenStepsOfRedPerYear) {
  struct Case {
    Cell years;
    const char* ageText;
    std::optional<Rgb3> colour;
  };
  // A disc needs either an age above zero or the exact text "Current". Red is ten times the years,
  // capped at 255: 25 years give 250, 26 would give 260. An empty age cell beside "Current" counts
  // as zero and gives pure green.
  const Case cases[] = {
      {Cell::fromDouble(0), "Current", Rgb3{0, 255, 0}},
      {Cell(), "Current", Rgb3{0, 255, 0}},
      {Cell::fromDouble(5), "5 years", Rgb3{50, 205, 0}},
      {Cell::fromDouble(25), "25 years", Rgb3{250, 5, 0}},
      {Cell::fromDouble(26), "26 years", Rgb3{255, 0, 0}},
      {Cell::fromDouble(40), "40 years", Rgb3{255, 0, 0}},
      {Cell::fromDouble(1), "", Rgb3{10, 245, 0}},  // the age alone counts as a report
      {Cell::fromDouble(0), "", std::nullopt},      // no report
      {Cell(), "", std::nullopt},
      {Cell::fromDouble(0), "current", std::nullopt},  // the text compares exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years.textValue() + " / " + c.ageText);
    MapFixture f(1);
    f.place(1, 500, 500);
    f.set(1, Col::AgeYears, c.years);
    // An empty text leaves the cell unset, as for a planet without a report.
    if (*c.ageText) f.set(1, Col::AgeText, text(c.ageText));
    EXPECT_EQ(shown(f, map::drawReportAge), c.colour);
  }
}

TEST(ValueDiscs, PlanetsInTableOrder) {
  MapFixture f(3);
  // Neither rising nor falling, so a layer that sorted by population would put the discs in a
  // different order.
  const char* populations[] = {"500000", "25000", "100000"};
  for (int k = 1; k <= 3; ++k) {
    f.place(k, 100 * k, 100);
    f.set(k, Col::Population, text(populations[k - 1]));
  }
  map::drawAttack(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  // Fatal on purpose: the lines below index the first three circles.
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(rgb(circles[0].colour), (Rgb3{102, 153, 0}));
  EXPECT_EQ(rgb(circles[1].colour), (Rgb3{5, 250, 0}));
  EXPECT_EQ(rgb(circles[2].colour), (Rgb3{20, 235, 0}));
  // The last colour stays as fill colour for the next layer.
  EXPECT_EQ(f.canvas.state().fillColour, (Colour{20, 235, 0}));
}

}  // namespace
}  // namespace corvane
