/*
 * Tests the current and estimated hab layers by placing planets in a MapFixture, calling a draw
 * function and inspecting the circles the canvas recorded. expectHabDisc compares radius, colour
 * and drawing state, while positions are left to the tests. The current layer reads a planet's Hab
 * cell; the estimated one works from the radiation reading and the race named by selectedRace,
 * with the races set up in estimateFixture. Cells, view and selected race must be in place before
 * the draw call. One test paints real pixels instead, to show how discs mix with what lies
 * beneath.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "map/layers.h"
#include "raster/raster_canvas.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Attr;
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using testing::scramble;
using toolkit::Colour;
using toolkit::DrawOp;

// Colour tells the band: yellow from 0 to 10, green above 10, magenta below 0 down to -10, red
// below -10. Grey marks missing data.
constexpr Colour kRed{255, 0, 0};
constexpr Colour kMagenta{255, 0, 255};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kGreen{0, 255, 0};
constexpr Colour kGrey{80, 60, 60};

// op.state is the canvas state stored with the circle, so a layer that draws with a fill, outline
// or pen mode left over from earlier drawing fails here even if its radius and colour are right.
void expectHabDisc(const DrawOp& op, float r, Colour c) {
  EXPECT_EQ(op.kind, DrawOp::Kind::Circle);
  EXPECT_FLOAT_EQ(op.r, r);
  EXPECT_EQ(op.colour, c);
  EXPECT_EQ(op.state.fillColour, c);
  EXPECT_EQ(op.state.fillStyle, toolkit::FillStyle::Solid);
  EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::None);
  EXPECT_EQ(op.state.penMode, toolkit::PenMode::Merge);
  EXPECT_EQ(op.state.lineWidth, 1);
}

// A planet counts as reported once AgeText holds this text; tests that want no report leave the
// cell unset.
void report(MapFixture& f, int planet) { f.set(planet, Col::AgeText, Cell::fromText("Current")); }

struct CurrentCase {
  double hab;
  bool reported;
  float r;
  Colour colour;
};

TEST(CurrentHabLayer, BandColourAndDiscSize) {
  // Reported sizes change slope with the band. Green grows 1.5 per point with a minimum of 30 (11
  // gives 16.5, so 30; 100 gives 150), magenta is 30 plus 12 per point (-1 gives 42), and red is
  // about 3.33 per point (-11 gives 36.63, so 37).
  const CurrentCase cases[] = {
      {0, true, 30, kYellow},
      {10, true, 150, kYellow},
      {11, true, 30, kGreen},
      {23, true, 34, kGreen},  // 34.5 rounds to the even 34
      {100, true, 150, kGreen},
      {-1, true, 42, kMagenta},
      {-10, true, 150, kMagenta},
      {-11, true, 37, kRed},
      {-45, true, 150, kRed},
      {10.5, true, 150, kGreen},  // band from the value, size from round(10.5) = 10
      {-10.5, true, 150, kRed},
      // Without a report: grey only when the value rounds to 0, otherwise its magnitude.
      {0, false, 30, kGrey},
      {0.4, false, 30, kGrey},
      {5, false, 30, kYellow},
      {50, false, 50, kGreen},
      {-20, false, 30, kRed},
      {-40, false, 40, kRed},
  };
  for (const CurrentCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hab " << c.hab << (c.reported ? " reported" : " no report"));
    MapFixture f(1);
    f.place(1, 500, 400);
    f.set(1, Col::Hab, Cell::fromDouble(c.hab));
    if (c.reported) report(f, 1);
    scramble(f.canvas, toolkit::PenMode::Merge);
    map::drawCurrentHab(f.layer());
    ASSERT_EQ(f.canvas.ops().size(), 1u);
    const DrawOp& op = f.canvas.ops()[0];
    expectHabDisc(op, c.r, c.colour);
    // At full view a light-year is 10 canvas units, so (500, 400) lands at (5000, 4000).
    EXPECT_FLOAT_EQ(op.x1, 5000);
    EXPECT_FLOAT_EQ(op.y1, 4000);
  }
}

TEST(CurrentHabLayer, PlanetsWithoutAHabValueAreSkipped) {
  MapFixture f(3);
  for (int p = 1; p <= 3; ++p) {
    f.place(p, 100 * p, 100);
    report(f, p);
  }
  f.set(2, Col::Hab, Cell::fromText(""));  // a value that reads as nothing
  f.set(3, Col::Hab, Cell::fromInt16(-11));
  scramble(f.canvas, toolkit::PenMode::Merge);
  map::drawCurrentHab(f.layer());
  // All three planets are reported, so a missing report is not what removes two of them. Planet 1
  // never gets a Hab cell, and the one disc left is planet 3's.
  ASSERT_EQ(f.canvas.ops().size(), 1u);
  expectHabDisc(f.canvas.ops()[0], 37, kRed);
  // The drawing state is set even when nothing is drawn.
  MapFixture empty(0);
  scramble(empty.canvas, toolkit::PenMode::Merge);
  map::drawCurrentHab(empty.layer());
  EXPECT_EQ(empty.canvas.state().penMode, toolkit::PenMode::Merge);
  EXPECT_EQ(empty.canvas.state().outlineStyle, toolkit::OutlineStyle::None);
}

// Races: 1 "zorg" and 3 "Zorg" live in radiation 10..90 (immune to the rest); 2 "Zorg" is
// immune to everything.
MapFixture estimateFixture(int planets) {
  // With gravity and temperature immune for all three races, a test steers the estimate through
  // Col::Rad alone.
  MapFixture f(planets);
  f.name(1, "zorg");
  f.name(2, "Zorg");
  f.name(3, "Zorg");
  for (int r = 1; r <= 3; ++r) {
    f.setRace(r, Attr::GravImmune, Cell::fromInt16(1));
    f.setRace(r, Attr::TempImmune, Cell::fromInt16(1));
    f.setRace(r, Attr::MinRad, Cell::fromInt16(10));
    f.setRace(r, Attr::MaxRad, Cell::fromInt16(90));
  }
  // Race 2 has the 10..90 range as well, but immunity overrides it: at radiation 110 it still
  // scores 100 where race 1 gets -15.
  f.setRace(2, Attr::RadImmune, Cell::fromInt16(1));
  return f;
}

TEST(EstimatedHabLayer, EstimateOrGreyPerPlanet) {
  struct Planet {
    bool reported;
    const char* rad;  // nullptr: Empty
    float r;
    Colour colour;
  };
  // The -5 estimate follows the magenta slope, 30 + 12 * 5 = 90. A planet without an estimate
  // still gets a grey disc here, whereas the current layer skips a planet without a value.
  const Planet planets[] = {
      {true, "50", 150, kGreen},   // centre of the range: 100
      {true, "95", 90, kMagenta},  // 5 mR out: -5
      {true, "110", 50, kRed},     // 20 mR out, capped at 15: -15, round(-49.95)
      {true, nullptr, 30, kGrey},  // environment unknown: missing data, not the -15 before it
      {true, "-5", 30, kGrey},    {false, "50", 30, kGrey},  // no report: grey whatever the estimate
  };
  const int n = static_cast<int>(std::size(planets));
  MapFixture f = estimateFixture(n);
  f.selectedRace = "zorg";
  for (int p = 1; p <= n; ++p) {
    f.place(p, 100 * p, 500);
    if (planets[p - 1].reported) report(f, p);
    if (planets[p - 1].rad) f.set(p, Col::Rad, Cell::fromText(planets[p - 1].rad));
  }
  scramble(f.canvas, toolkit::PenMode::Merge);
  map::drawEstimatedHab(f.layer());
  const auto& ops = f.canvas.ops();
  ASSERT_EQ(ops.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    expectHabDisc(ops[i], planets[i].r, planets[i].colour);
    EXPECT_FLOAT_EQ(ops[i].x1, 1000.0f * (i + 1));
  }
}

TEST(EstimatedHabLayer, RaceIsTheFirstExactNameMatch) {
  struct Case {
    const char* selector;
    float r;  // 0: nothing drawn
    Colour colour;
  };
  const Case cases[] = {
      {"Zorg", 150, kGreen},  // race 2, immune: 100 (race 3 has the same name but comes later)
      {"zorg", 50, kRed},     // race 1: -15
      {"ZORG", 0, {}},       {"Zorg ", 0, {}},
      {"", 0, {}},  // the unnamed races 4..16 are not chosen by an empty selector
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("selector '") + c.selector + "'");
    MapFixture f = estimateFixture(1);
    f.place(1, 500, 500);
    report(f, 1);
    // Radiation 110 tells the races apart: choosing race 3 for "Zorg" would give the red disc of
    // 50 instead of race 2's green 150.
    f.set(1, Col::Rad, Cell::fromInt16(110));
    f.selectedRace = c.selector;
    map::drawEstimatedHab(f.layer());
    // An unmatched selector draws nothing at all, not even a grey marker, although the planet is
    // reported.
    if (c.r == 0) {
      EXPECT_TRUE(f.canvas.ops().empty());
      continue;
    }
    ASSERT_EQ(f.canvas.ops().size(), 1u);
    expectHabDisc(f.canvas.ops()[0], c.r, c.colour);
  }
}

TEST(HabLayers, OnlyPlanetsStrictlyInsideTheView) {
  const struct {
    const char* name;
    void (*draw)(const map::LayerContext&);
    float r;
  } layers[] = {{"current", map::drawCurrentHab, 75},        // hab 50: round(75)
                {"estimated", map::drawEstimatedHab, 150}};  // immune race: 100
  for (const auto& layer : layers) {
    SCOPED_TRACE(layer.name);
    MapFixture f = estimateFixture(5);
    f.selectedRace = "Zorg";
    f.zoom(100, 200, 300);  // x 100..400, y 200..500
    // The first four lie exactly on the left, right, top and bottom edges. The fifth is one
    // light-year inside the left and bottom edges and is the one disc expected.
    const int at[5][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}};
    for (int p = 1; p <= 5; ++p) {
      f.place(p, at[p - 1][0], at[p - 1][1]);
      report(f, p);
      f.set(p, Col::Hab, Cell::fromInt16(50));
      f.set(p, Col::Rad, Cell::fromInt16(50));
    }
    layer.draw(f.layer());
    ASSERT_EQ(f.canvas.ops().size(), 1u);
    EXPECT_FLOAT_EQ(f.canvas.ops()[0].x1, static_cast<float>(1 * (10000.0 / 300)));
    EXPECT_FLOAT_EQ(f.canvas.ops()[0].r, layer.r);  // not scaled by the zoom
  }
}

TEST(HabLayers, DiscsMergeWithThePixelsBeneath) {
  MapFixture f(3);
  f.place(1, 300, 500);  // yellow over blue
  f.place(2, 700, 500);  // green over red
  f.place(3, 500, 200);  // yellow over black
  const double habs[] = {10, 100, 10};
  for (int p = 1; p <= 3; ++p) {
    report(f, p);
    f.set(p, Col::Hab, Cell::fromDouble(habs[p - 1]));
  }
  raster::RasterCanvas raster(1002);  // 10 canvas units per pixel
  // The backgrounds go down in Copy, so drawCurrentHab has to switch to Merge itself. If it did
  // not, the centre at (300, 500) would read yellow instead of white.
  raster.setPenMode(toolkit::PenMode::Copy);
  raster.setOutlineStyle(toolkit::OutlineStyle::None);
  raster.setFillStyle(toolkit::FillStyle::Solid);
  raster.setFillColour({0, 0, 255});
  // The backgrounds reach 400 units, or 40 pixels, and the hab discs 150 units, or 15 pixels, so a
  // probe 30 pixels off centre sees background alone.
  raster.circle(3000, 5000, 400, {0, 0, 255});
  raster.setFillColour({255, 0, 0});
  raster.circle(7000, 5000, 400, {255, 0, 0});

  map::LayerContext ctx{f.game, f.view, f.switches, raster, f.prompter};
  map::drawCurrentHab(ctx);
  const QImage& img = raster.image();
  const struct {
    int x, y;
    QRgb expected;
  } pixels[] = {
      {300, 500, qRgb(255, 255, 255)}, {330, 500, qRgb(0, 0, 255)},  // outside the disc: blue
      {700, 500, qRgb(255, 255, 0)},   {670, 500, qRgb(255, 0, 0)}, {500, 200, qRgb(255, 255, 0)},
  };
  for (const auto& px : pixels) {
    SCOPED_TRACE(::testing::Message() << px.x << "," << px.y);
    // The mask drops the alpha byte and leaves the three colour channels to compare.
    EXPECT_EQ(img.pixel(px.x, px.y) & 0xFFFFFF, px.expected & 0xFFFFFF);
  }
}

}  // namespace
}  // namespace corvane
