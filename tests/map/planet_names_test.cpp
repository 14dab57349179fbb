#include <gtest/gtest.h>

#include <string>

#include "map/layers.h"
#include "map/redraw.h"
#include "raster/raster_canvas.h"
#include "support/map_fixture.h"

namespace corvane {
using model::Cell;
using model::Col;
namespace {

using testing::MapFixture;
using toolkit::Colour;
using toolkit::DrawOp;

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kOwner3{10, 20, 30};

TEST(PlanetNamesLayer, FontSizeAndPositionFollowK) {
  struct Case {
    int zoomWidth;  // 0: full view; MaxCoord 2100
    int k;
    double fontSize;
  };
  const Case cases[] = {{0, 1, 6}, {700, 2, 7}, {350, 3, 8}, {210, 5, 8}, {150, 7, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "k " << c.k);
    MapFixture f(1, 2100);
    f.place(1, 150, 160);
    f.set(1, Col::PlanetName, Cell::fromText("Alpha Centauri"));
    if (c.zoomWidth) f.zoom(100, 100, c.zoomWidth);
    f.switches.on[map::kNamesWhite] = true;
    f.canvas.setFontSize(20);
    map::drawPlanetNames(f.layer());
    ASSERT_EQ(f.canvas.ops().size(), 1u);
    const DrawOp& op = f.canvas.ops()[0];
    EXPECT_EQ(op.kind, DrawOp::Kind::Text);
    EXPECT_EQ(op.text, "Alpha Centauri");
    EXPECT_DOUBLE_EQ(op.state.fontSize, c.fontSize);
    // Centred on the planet, measured with the font the layer set; top 50 k below it.
    const double cx = (150 - f.view.window.x0) * f.view.drawScale;
    const double cy = (160 - f.view.window.y0) * f.view.drawScale;
    const double tw = f.canvas.textWidth("Alpha Centauri");
    EXPECT_FLOAT_EQ(op.x1, static_cast<float>(cx - tw / 2));
    EXPECT_FLOAT_EQ(op.y1, static_cast<float>(cy + 50 * c.k));
  }
}

TEST(PlanetNamesLayer, ColouredNamesUseTheOwnerColourOnlyForOwnedPlanets) {
  struct Case {
    const char* name;
    bool coloured;
    Cell owner;
    Colour expected;
  };
  const Case cases[] = {
      {"coloured, owned", true, Cell::fromInt16(3), kOwner3},
      {"coloured, owner 0", true, Cell::fromInt16(0), kWhite},
      {"coloured, owner unknown", true, Cell(), kWhite},
      {"white, owned", false, Cell::fromInt16(3), kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(1);
    f.game.colours.set(3, {kOwner3.red, kOwner3.green, kOwner3.blue});
    f.place(1, 500, 500);
    f.set(1, Col::OwnerNo, c.owner);
    f.switches.on[map::kNamesColoured] = c.coloured;
    f.switches.on[map::kNamesWhite] = !c.coloured;
    f.canvas.setTextColour({1, 2, 3});
    map::drawPlanetNames(f.layer());
    ASSERT_EQ(f.canvas.ops().size(), 1u);
    EXPECT_EQ(f.canvas.ops()[0].colour, c.expected);
    EXPECT_EQ(f.canvas.ops()[0].state.textColour, c.expected);
  }
}

// Names are text: written in copy mode whatever mode the layer before left, and that mode is
// handed on to the layers after them (the mineral discs still merge after a hab layer).
TEST(PlanetNamesLayer, WrittenInCopyModeLeavingThePenModeAsFound) {
  for (auto mode : {toolkit::PenMode::Merge, toolkit::PenMode::Copy}) {
    SCOPED_TRACE(mode == toolkit::PenMode::Merge ? "merge" : "copy");
    MapFixture f(1);
    f.place(1, 500, 500);
    f.switches.on[map::kNamesWhite] = true;
    f.canvas.setPenMode(mode);
    map::drawPlanetNames(f.layer());
    const auto texts = f.canvas.ops(DrawOp::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.penMode, toolkit::PenMode::Copy);
    EXPECT_EQ(f.canvas.state().penMode, mode);
  }
}

// Over a yellow hab disc a red name stays red, and a name in the disc's own colour stays
// visible as long as it differs from it: the pixels are the name's colour, not an OR.
TEST(PlanetNamesLayer, ColouredNameOverAHabDiscKeepsItsColour) {
  MapFixture f(1);
  f.place(1, 500, 480);  // name top 50 units below: inside the disc drawn at (5000, 5000)
  f.set(1, Col::PlanetName, Cell::fromText("Alsea"));
  f.set(1, Col::OwnerNo, Cell::fromInt16(1));
  f.game.colours.set(1, {255, 0, 0});
  f.switches.on[map::kNamesColoured] = true;
  raster::RasterCanvas raster(1002);  // 10 canvas units per pixel
  raster.setPenMode(toolkit::PenMode::Merge);
  raster.setOutlineStyle(toolkit::OutlineStyle::None);
  raster.setFillStyle(toolkit::FillStyle::Solid);
  raster.setFillColour({255, 255, 0});
  raster.circle(5000, 5000, 600, {255, 255, 0});
  map::LayerContext ctx{f.game, f.view, f.switches, raster, f.prompter};
  map::drawPlanetNames(ctx);
  const QImage& image = raster.image();
  int red = 0, other = 0;
  for (int y = 440; y < 560; ++y)
    for (int x = 440; x < 560; ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == qRgb(255, 0, 0))
        ++red;
      else if (p != qRgb(255, 255, 0) && p != qRgb(0, 0, 0))
        ++other;
    }
  EXPECT_GT(red, 10);
  EXPECT_EQ(other, 0);
}

TEST(PlanetNamesLayer, OnlyPlanetsStrictlyInsideTheViewInTableOrder) {
  MapFixture f(6);
  f.zoom(100, 200, 300);  // x 100..400, y 200..500
  const int at[6][2] = {{100, 300}, {300, 300}, {400, 300}, {250, 200}, {250, 500}, {101, 499}};
  for (int p = 1; p <= 6; ++p) f.place(p, at[p - 1][0], at[p - 1][1]);
  f.switches.on[map::kNamesWhite] = true;
  map::drawPlanetNames(f.layer());
  const auto texts = f.canvas.ops(DrawOp::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "P2");
  EXPECT_EQ(texts[1].text, "P6");
}

TEST(PlanetNamesLayer, NoNamesWhenBothMenuItemsAreUnchecked) {
  for (int item = -1; item <= 1; ++item) {
    SCOPED_TRACE(item);
    MapFixture f(2);
    f.place(1, 300, 300);
    f.place(2, 600, 600);
    f.switches.on[map::kNamesColoured] = item == 0;
    f.switches.on[map::kNamesWhite] = item == 1;
    map::redrawUniverse(f.ctx());
    EXPECT_EQ(f.canvas.ops(DrawOp::Kind::Text).size(), item < 0 ? 0u : 2u);
  }
}

}  // namespace
}  // namespace corvane
