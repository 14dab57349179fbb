// The overlay legend's scales: which overlays have one, and that each colour it shows is the
// colour its layer draws for such a value, read back from the layer's pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/year_changes.h"
#include "map/changes.h"
#include "map/hab_marks.h"
#include "map/layer_table.h"
#include "map/overlay_legend.h"
#include "map/planet_marks.h"
#include "raster/raster_canvas.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using model::Cell;
using model::Col;
using testing::MapFixture;

// Side of the square raster in pixels; the pixel lambda in the last test needs the same number to
// turn canvas units into pixel indexes.
constexpr int kPixels = 501;

std::vector<std::string> titles(const std::vector<map::LegendScale>& scales) {
  std::vector<std::string> t;
  for (const map::LegendScale& s : scales) t.push_back(s.title);
  return t;
}

// Returns the first entry whose label matches exactly, or null. The pointer leads into the scale
// passed in, so the caller must keep that scale in a named variable for as long as it uses the
// entry.
const map::LegendEntry* entryLabelled(const map::LegendScale& scale, const std::string& label) {
  for (const map::LegendEntry& e : scale.entries)
    if (e.label == label) return &e;
  return nullptr;
}

// Ten switches are on, but only six belong to overlays with a scale, and the two stargate ones
// merge, which leaves five titles. kAge is switched on first and still comes last, as the order is
// that of drawing.
TEST(OverlayLegend, HasAScaleForEachValueOverlayOnInTheOrderTheMapDrawsThem) {
  map::MapSwitches switches;
  // Layers that colour by race or in one colour have none; the stargate switches share one.
  for (map::Switch s : {map::kAge, map::kGrowth, map::kCurrentHab, map::kPlanets, map::kBorders, map::kOwned,
                        map::kSafeStargates, map::kLowRiskStargates, map::kNamesWhite, map::kIron})
    switches.on[s] = true;
  EXPECT_EQ(titles(map::overlayLegend(switches)),
            (std::vector<std::string>{"Stargates", "Current Hab Values", "Growth for your Race",
                                      "Ironium Concentration", "Report Age"}));
  EXPECT_TRUE(map::overlayLegend(map::MapSwitches{}).empty());

  // Clears the earlier switches so that the third stargate switch is tested alone: it must bring
  // up the shared scale by itself.
  switches.clearOverlays();
  switches.on[map::kCompleteStargates] = true;
  EXPECT_EQ(titles(map::overlayLegend(switches)), (std::vector<std::string>{"Stargates"}));
}

TEST(OverlayLegend, BothHabOverlaysShowTheFourBandsAndTheChangesTheirKinds) {
  const map::LegendScale current = map::legendScale(map::kCurrentHab);
  const map::LegendScale estimated = map::legendScale(map::kEstimatedHab);
  ASSERT_EQ(current.entries.size(), 5u);
  ASSERT_EQ(estimated.entries.size(), 5u);
  // One value from each band, in the order of the legend's entries. 0 belongs to the second band,
  // 0 to 10%, and not to the hostile ones.
  const double bandValues[] = {50, 0, -5, -50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(current.entries[i].colour, map::habBandColour(bandValues[i]));
    EXPECT_EQ(estimated.entries[i].colour, map::habBandColour(bandValues[i]));
  }
  // The fifth entry stands for planets without a value and follows the four bands.
  EXPECT_EQ(current.entries[4].colour, map::kNoDataGrey);

  const map::LegendScale changes = map::legendScale(map::kChanges);
  // Entries are looked up by their text, so this holds whatever order the legend lists the changes
  // in.
  for (analysis::ChangeKind kind : map::kDrawnChanges) {
    const map::LegendEntry* e = entryLabelled(changes, std::string(analysis::changeKindText(kind)));
    ASSERT_TRUE(e) << analysis::changeKindText(kind);
    EXPECT_EQ(e->colour, map::changeColour(kind));
  }
}

// One planet (or a pair of gates) set up for a value, the layer drawn on real pixels, and the
// colour under the planet (or the middle of the jump) against the legend's entry.
struct PixelCase {
  // Serves both as the switch to turn on and as the key to the layer's table entry.
  map::Switch layer;
  // Must equal a label of the legend letter for letter, or the lookup finds nothing and the test
  // stops.
  const char* entry;
  // Runs after both planets are placed, so it may move them, as gates() does with planet 2.
  std::function<void(MapFixture&)> setUp;
  bool readsJump = false;  // the pixel halfway from planet 1 to planet 2
};

void reported(MapFixture& f, const char* age = "Current") { f.set(1, Col::AgeText, Cell::fromText(age)); }

// Makes planet 1 the user's by giving myRace and OwnerNo the same number. At hab 50 the growth
// cases expect 250000 people to be 50% full, while 900000 is past the limit and shows as full.
void ownPlanet(MapFixture& f, double hab, double population) {
  f.game.myRace = 1;
  f.set(1, Col::OwnerNo, Cell::fromInt16(1));
  f.set(1, Col::Resources, Cell::fromDouble(10));
  f.set(1, Col::Hab, Cell::fromDouble(hab));
  f.set(1, Col::Population, Cell::fromDouble(population));
}

// Moves planet 2 to 100 ly from planet 1 on the same y, so the range alone decides the entry: 150
// covers the jump, 50 makes it twice the range and 20 five times.
void gates(MapFixture& f, double range) {
  f.place(2, 603, 503);
  f.set(1, Col::GateRange, Cell::fromDouble(range));
  f.set(2, Col::GateRange, Cell::fromDouble(1));  // too short to draw the way back
}

// Marks planet 1 as reported besides setting its concentrations; the case for a planet with no
// report leaves out both.
void minerals(MapFixture& f, double iron, double bora, double germ) {
  reported(f);
  f.set(1, Col::IronMC, Cell::fromDouble(iron));
  f.set(1, Col::BoraMC, Cell::fromDouble(bora));
  f.set(1, Col::GermMC, Cell::fromDouble(germ));
}

TEST(OverlayLegend, EachColourIsWhatItsLayerDrawsForSuchAValue) {
  // These helpers return a set-up function that runs later, in the loop, so it must capture its
  // numbers by value: the helper's own parameters are gone by then.
  auto hab = [](double h) {
    return [h](MapFixture& f) {
      reported(f);
      f.set(1, Col::Hab, Cell::fromDouble(h));
    };
  };
  // Age 0 goes with the text Current and other ages with Old, so that the two columns agree.
  auto age = [](double years) {
    return [years](MapFixture& f) {
      reported(f, years == 0 ? "Current" : "Old");
      f.set(1, Col::AgeYears, Cell::fromDouble(years));
    };
  };
  auto people = [](double n) { return [n](MapFixture& f) { f.set(1, Col::Population, Cell::fromDouble(n)); }; };
  auto growth = [](double h, double n) { return [h, n](MapFixture& f) { ownPlanet(f, h, n); }; };
  auto mc = [](double i, double b, double g) { return [i, b, g](MapFixture& f) { minerals(f, i, b, g); }; };
  // With the three concentrations equal, a planet's expansion worth is that concentration
  // times its hab value in percent: 100 of each makes the worth the hab value.
  auto worth = [](double w) {
    return [w](MapFixture& f) {
      minerals(f, 100, 100, 100);
      f.set(1, Col::Hab, Cell::fromDouble(w));
    };
  };
  auto terra = [](double v) { return [v](MapFixture& f) { f.set(1, Col::TerraValue, Cell::fromDouble(v)); }; };
  // Hab values sit inside their bands, not on a limit. Some numbers go past the end of a scale to
  // show that the colour stops there: 3000000 people must look like 1250000, and 40 years like 26.
  const PixelCase cases[] = {
      {map::kCurrentHab, "above 10%: good", hab(25)},
      {map::kCurrentHab, "0 to 10%: poor", hab(4)},
      {map::kCurrentHab, "-10 to 0%: slightly hostile", hab(-7)},
      {map::kCurrentHab, "below -10%: hostile", hab(-30)},
      {map::kCurrentHab, "no value reported", [](MapFixture& f) { f.set(1, Col::Hab, Cell::fromDouble(0)); }},
      {map::kAge, "this year", age(0)},
      {map::kAge, "10 years old", age(10)},
      {map::kAge, "26 years or older", age(40)},
      {map::kAttack, "500,000 people", people(500000)},
      {map::kAttack, "1,250,000 or more", people(3000000)},
      {map::kGrowth, "empty", growth(50, 1000)},
      {map::kGrowth, "50% full", growth(50, 250000)},
      {map::kGrowth, "full", growth(50, 900000)},
      {map::kGrowth, "hab -10%", growth(-10, 1000)},
      {map::kIron, "Ironium concentration", mc(60, 1, 1)},
      {map::kBora, "Boranium concentration", mc(1, 60, 1)},
      {map::kGerm, "Germanium concentration", mc(1, 1, 60)},
      {map::kIron, "unknown, no report", [](MapFixture&) {}},
      {map::kAvgMC, "rich in ironium", mc(100, 1, 1)},
      {map::kAvgMC, "rich in all three", mc(100, 100, 100)},
      {map::kAvgMC, "poor in all three", mc(30, 30, 30)},
      {map::kTerra, "positive after terraforming", terra(20)},
      {map::kTerra, "negative after terraforming", terra(-20)},
      {map::kTerra, "no value", terra(0)},
      {map::kExpansion, "worth 125: best", worth(125)},
      {map::kExpansion, "worth 75", worth(75)},
      {map::kExpansion, "worth 24", worth(24)},
      {map::kExpansion, "worth 0", worth(0)},
      {map::kExpansion, "worth -45: worst", worth(-45)},
      {map::kExpansion, "unknown, no boranium figure", mc(50, 0, 50)},
      {map::kScanning, "reported this year", [](MapFixture& f) { reported(f); }},
      {map::kSafeStargates, "within the gate's range", [](MapFixture& f) { gates(f, 150); }, true},
      {map::kCompleteStargates, "twice the range", [](MapFixture& f) { gates(f, 50); }, true},
      {map::kCompleteStargates, "five times the range", [](MapFixture& f) { gates(f, 20); }, true},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(std::string(map::layerEntry(c.layer).menu.caption) + ": " + c.entry);
    MapFixture f(2, 2000);
    f.place(1, 503, 503);
    // Far from planet 1, 397 ly on both axes, so that its own mark stays clear of the pixel read
    // below.
    f.place(2, 900, 900);
    c.setUp(f);
    f.switches.on[c.layer] = true;
    raster::RasterCanvas canvas(kPixels);
    // Built by hand so that the layer paints on the raster; the fixture's own canvas records
    // operations and has no pixels to read.
    map::MapContext ctx{f.game, f.view, f.switches, f.territory, canvas, f.prompter, {}, {}, {}};
    // Runs this one layer through its table entry, so no other layer can paint over the pixel.
    map::layerEntry(c.layer).draw(ctx.layers(), ctx);

    map::CanvasPoint at = map::canvasPosition(ctx.layers(), 1);
    if (c.readsJump) {
      const map::CanvasPoint to = map::canvasPosition(ctx.layers(), 2);
      // Halfway along the jump: with the planets at x 5030 and 6030 the pixel is read at 5530,
      // away from the marks at both ends.
      at = {(at.x + to.x) / 2, (at.y + to.y) / 2};
    }
    const auto pixel = [](float units) {
      // Rounds down, since a position anywhere within a pixel's span belongs to that pixel.
      return static_cast<int>(std::floor(units * kPixels / toolkit::kCanvasUnits));
    };
    const QRgb drawn = canvas.image().pixel(pixel(at.x), pixel(at.y));

    // Made from the same switches the layer drew with. One switch is on, so there must be exactly
    // one scale; it is kept in a variable because the entry found below points into it.
    const std::vector<map::LegendScale> legend = map::overlayLegend(f.switches);
    ASSERT_EQ(legend.size(), 1u);
    const map::LegendEntry* e = entryLabelled(legend[0], c.entry);
    ASSERT_TRUE(e);
    // The match is exact, with no tolerance, so the pixel has to lie in a plainly filled part and
    // not on a blended edge.
    EXPECT_EQ(drawn, qRgb(e->colour.red, e->colour.green, e->colour.blue))
        << "drawn " << qRed(drawn) << "," << qGreen(drawn) << "," << qBlue(drawn);
  }
}

}  // namespace
}  // namespace corvane
