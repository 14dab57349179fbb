// The single-mineral concentration layers and the average concentration layer.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <string>

#include "map/layers.h"
#include "raster/raster_canvas.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;
using Rgb3 = std::array<int, 3>;

// The order is red, green, blue; the average concentration test picks channels out by these
// positions.
Rgb3 rgb(Colour c) { return {c.red, c.green, c.blue}; }
Cell text(const char* s) { return Cell::fromText(s); }

// The marker colour for a planet without usable data, drawn at radius 30.
constexpr Rgb3 kGrey{80, 60, 60};

// draw and column must belong together: the tests write a concentration to column and expect that
// layer to read it.
struct Mineral {
  const char* name;
  void (*draw)(const map::LayerContext&);
  Col column;
  Rgb3 colour;
};
// Germanium is yellow in its own layer but feeds the red channel of the average layer, so these
// colours do not carry over to the tests further down.
const Mineral kMinerals[] = {
    {"ironium", map::drawIronConcentration, Col::IronMC, {0, 0, 255}},
    {"boranium", map::drawBoraConcentration, Col::BoraMC, {0, 255, 0}},
    {"germanium", map::drawGermConcentration, Col::GermMC, {255, 255, 0}},
};

TEST(MineralConcentration, RadiusIsTheConcentrationGreyWhenNothingIsKnown) {
  struct Case {
    const char* what;
    bool reported;
    Cell concentration;
    float radius;
    bool grey;
  };
  // Grey needs both no report and no value. A known value is enough without a report, and a report
  // without a value gives radius 0 in the mineral's own colour. Known values have no minimum
  // radius, unlike the hab discs, so 2.5 really shrinks to 2.
  const Case cases[] = {
      {"reported", true, text("45"), 45, false},
      {"half rounds to even down", true, text("2.5"), 2, false},
      {"half rounds to even up", true, text("3.5"), 4, false},
      {"reported, none there: a disc of radius 0", true, text("0"), 0, false},
      {"reported, unknown: shows nothing", true, text("Unknown"), 0, false},
      {"not reported, unknown", false, text("Unknown"), 30, true},
      {"not reported, empty", false, Cell(), 30, true},
      {"not reported, but known", false, text("60"), 60, false},
      {"\"unknown\" in other letters reads as 0", true, text("unknown"), 0, false},
  };
  for (const Mineral& m : kMinerals) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ": " + c.what);
      MapFixture f(1);
      f.place(1, 500, 500);
      if (c.reported) f.set(1, Col::AgeText, text("Current"));
      f.set(1, m.column, c.concentration);
      m.draw(f.layer());
      auto circles = f.canvas.ops(DrawOp::Kind::Circle);
      // A disc of radius 0 is still recorded as a circle, so the count is 1 in every case.
      ASSERT_EQ(circles.size(), 1u);
      EXPECT_EQ(circles[0].r, c.radius);
      const Rgb3 expected = c.grey ? kGrey : m.colour;
      EXPECT_EQ(rgb(circles[0].colour), expected);
      EXPECT_EQ(rgb(circles[0].state.fillColour), expected);
    }
  }
}

// These layers draw in whatever pen mode the canvas has: merge after a hab layer.
TEST(MineralConcentration, KeepsThePenModeItFinds) {
  for (const Mineral& m : kMinerals) {
    for (auto mode : {toolkit::PenMode::Merge, toolkit::PenMode::Copy}) {
      SCOPED_TRACE(std::string(m.name) + (mode == toolkit::PenMode::Merge ? " merge" : " copy"));
      MapFixture f(2);
      f.place(1, 500, 500);
      f.place(2, 600, 500);  // no data: the grey marker keeps the mode as well
      f.set(1, Col::AgeText, text("Current"));
      f.set(1, m.column, text("20"));
      // The outline, line width and fill set below differ from what the layer needs and must be
      // reset by it, while the pen mode must survive.
      f.canvas.setPenMode(mode);
      f.canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
      f.canvas.setLineWidth(3);
      f.canvas.setFillStyle(toolkit::FillStyle::None);
      m.draw(f.layer());
      auto circles = f.canvas.ops(DrawOp::Kind::Circle);
      ASSERT_EQ(circles.size(), 2u);
      for (const DrawOp& c : circles) {
        EXPECT_EQ(c.state.penMode, mode);
        EXPECT_EQ(c.state.outlineStyle, toolkit::OutlineStyle::None);
        EXPECT_EQ(c.state.lineWidth, 1);
        EXPECT_EQ(c.state.fillStyle, toolkit::FillStyle::Solid);
      }
      // The mode must also be left as it was found, since a mineral layer drawn next would inherit
      // it.
      EXPECT_EQ(f.canvas.state().penMode, mode);
    }
  }
}

TEST(MineralConcentration, IroniumBlueMergedOverYellowGivesWhite) {
  MapFixture f(1);
  f.place(1, 500, 500);  // canvas (5000, 5000)
  f.set(1, Col::AgeText, text("Current"));
  f.set(1, Col::IronMC, text("80"));
  // The planet's centre falls on pixel 5000 / 20 = 250. The yellow disc then reaches 10 pixels out
  // and the ironium disc 4, so a probe 6 pixels out lies between the two edges.
  raster::RasterCanvas raster(501);  // 20 canvas units per pixel
  raster.setFillStyle(toolkit::FillStyle::Solid);
  raster.setFillColour({255, 255, 0});
  raster.circle(5000, 5000, 200, {255, 255, 0});  // a hab disc drawn in merge mode
  // The layer keeps this mode, so it is the caller's Merge that turns blue over yellow into white;
  // in Copy the centre would be blue.
  raster.setPenMode(toolkit::PenMode::Merge);
  map::LayerContext ctx{f.game, f.view, f.switches, raster, f.prompter};
  map::drawIronConcentration(ctx);
  const QImage& image = raster.image();
  EXPECT_EQ(image.pixel(250, 250), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(250 + 6, 250), qRgb(255, 255, 0));  // beyond radius 80, inside 200
}

TEST(MineralConcentration, PlanetsOnTheEdgesOfTheViewAreNotDrawn) {
  for (const Mineral& m : kMinerals) {
    SCOPED_TRACE(m.name);
    MapFixture f(6);
    f.zoom(100, 200, 300);
    // The first four sit exactly on an edge of the view; the last two are one light-year inside
    // opposite corners.
    const int at[6][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}, {399, 201}};
    for (int k = 1; k <= 6; ++k) {
      f.place(k, at[k - 1][0], at[k - 1][1]);
      // No report is set, yet the known value is enough for a coloured disc. Its 25 also keeps it
      // apart from a grey marker's 30.
      f.set(k, m.column, text("25"));
    }
    m.draw(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].r, 25);  // not scaled by the zoom
    // Discs come in planet order. Planet 5 is 101 - 100 = 1 light-year from the left edge and
    // planet 6 is 399 - 100 = 299, at 10000 / 300 canvas units each.
    EXPECT_FLOAT_EQ(circles[0].x1, 1 * 10000.0f / 300);
    EXPECT_FLOAT_EQ(circles[1].x1, 299 * 10000.0f / 300);
  }
}

TEST(AverageConcentration, ChannelsAreConcentrationTimesTwoPointFiveFive) {
  // Each channel from one concentration: blue ironium, green boranium, red germanium.
  struct Case {
    const char* concentration;
    int channel;
  };
  // Channels are clamped at both ends: 101 would give 257.55 and stays at 255, and -5 gives 0.
  const Case cases[] = {
      {"10", 26},                  // 25.5 once written out, to even: 26 (the raw product is below 25.5)
      {"30", 76},                  // 76.5 to even: 76
      {"45", 115},                 // 114.75
      {"50", 128},                 // 127.5 to even: 128
      {"90", 230},                 // 229.5 to even: 230
      {"100", 255}, {"101", 255},  // capped
      {"400", 255}, {"1", 3},     {"12.3", 31},  // 31.365
      {"0", 0},     {"-5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.concentration);
    // Each pass gives the tested concentration to one mineral and 1 to the other two, whose
    // channels come to 2.55, rounded to 3.
    for (int which = 0; which < 3; ++which) {
      MapFixture f(1);
      f.place(1, 500, 500);
      f.set(1, Col::IronMC, text(which == 0 ? c.concentration : "1"));
      f.set(1, Col::BoraMC, text(which == 1 ? c.concentration : "1"));
      f.set(1, Col::GermMC, text(which == 2 ? c.concentration : "1"));
      // The std::string makes this compare characters rather than pointers. Boranium at -5 is not
      // skipped: that planet is still coloured, with a green channel of 0.
      if (which == 1 && c.concentration == std::string("0")) continue;  // no boranium: grey
      map::drawAverageConcentration(f.layer());
      auto circles = f.canvas.ops(DrawOp::Kind::Circle);
      ASSERT_EQ(circles.size(), 1u);
      const Rgb3 got = rgb(circles[0].colour);
      const int index[3] = {2, 1, 0};  // ironium blue, boranium green, germanium red
      EXPECT_EQ(got[index[which]], c.channel) << "mineral " << which;
      // The next mineral in turn, wrapping from germanium back to ironium, must stay at 3, so
      // swapped channels are caught.
      EXPECT_EQ(got[index[(which + 1) % 3]], 3);
    }
  }
}

TEST(AverageConcentration, RadiusIsTheMeanAndGreyWithoutBoranium) {
  struct Case {
    const char *iron, *bora, *germ;
    float radius;
    Rgb3 colour;
  };
  // Colours list red first and so run opposite to the inputs: ironium 10, boranium 30 and
  // germanium 45 become blue 26, green 76 and red 115.
  const Case cases[] = {
      {"10", "30", "45", 28, {115, 76, 26}},  // 85 / 3 = 28.3
      {"50", "90", "100", 80, {255, 230, 128}},
      {"1", "2", "2", 2, {5, 5, 3}},                // 5 / 3 = 1.67
      {"3", "1", "3.5", 2, {9, 3, 8}},              // 7.5 / 3 = 2.5 to even: 2
      {"Unknown", "20", "Unknown", 7, {0, 51, 0}},  // an unknown counts as 0
      {"40", "0", "60", 30, kGrey},                 // known ironium and germanium do not help
      {"40", "Unknown", "60", 30, kGrey},
      {"40", "", "60", 30, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iron) + "/" + c.bora + "/" + c.germ);
    MapFixture f(1);
    // No report is set in this test and colours still appear: in this layer boranium alone decides
    // between colour and grey.
    f.place(1, 500, 500);
    f.set(1, Col::IronMC, text(c.iron));
    // The test looks at the first character, so a string without characters leaves the cell unset
    // instead of storing text in it.
    if (*c.bora) f.set(1, Col::BoraMC, text(c.bora));
    f.set(1, Col::GermMC, text(c.germ));
    f.canvas.setPenMode(toolkit::PenMode::Merge);
    f.canvas.setOutlineStyle(toolkit::OutlineStyle::Solid);
    f.canvas.setLineWidth(2);
    map::drawAverageConcentration(f.layer());
    auto circles = f.canvas.ops(DrawOp::Kind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    const DrawOp& op = circles[0];
    EXPECT_EQ(op.r, c.radius);
    EXPECT_EQ(rgb(op.colour), c.colour);
    EXPECT_EQ(rgb(op.state.fillColour), c.colour);
    // The canvas was in Merge before the call, so the layer must set Copy itself. Unlike the
    // single-mineral discs, an average disc replaces what lies beneath it.
    EXPECT_EQ(op.state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(op.state.outlineStyle, toolkit::OutlineStyle::None);
    EXPECT_EQ(op.state.lineWidth, 1);
    EXPECT_EQ(op.state.fillStyle, toolkit::FillStyle::Solid);
  }
}

TEST(AverageConcentration, PlanetsOnTheEdgesOfTheViewAreNotDrawn) {
  MapFixture f(6);
  f.zoom(100, 200, 300);
  const int at[6][2] = {{100, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}, {399, 201}};
  // With no cells set, this shows that the limit of the view holds for grey markers too.
  for (int k = 1; k <= 6; ++k) f.place(k, at[k - 1][0], at[k - 1][1]);  // grey everywhere
  map::drawAverageConcentration(f.layer());
  auto circles = f.canvas.ops(DrawOp::Kind::Circle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].r, 30);
  // y counts from the view's top edge at 200: planet 5 at 499 gives 299, planet 6 at 201 gives 1.
  EXPECT_FLOAT_EQ(circles[0].y1, 299 * 10000.0f / 300);
  EXPECT_FLOAT_EQ(circles[1].y1, 1 * 10000.0f / 300);
}

}  // namespace
}  // namespace corvane
