// The territory on real pixels: dimmed colours and the kept picture.
#include <gtest/gtest.h>

#include <cmath>

#include "map/layers.h"
#include "map/redraw.h"
#include "raster/raster_canvas.h"
#include "support/map_fixture.h"

namespace corvane {
namespace {

using testing::MapFixture;

constexpr int kPixels = 492;  // 7380 twips: dots 2 pixels wide at full view

// The pixel under the centre of cell (i, j)'s dot.
QRgb pixelOfCell(raster::RasterCanvas& canvas, const MapFixture& f, int i, int j) {
  // Repeats the layer's own steps, since any other rounding could pick a neighbouring pixel: the
  // cell goes to its rounded universe point, then through the view to canvas units.
  const double l = f.game.geometry.lyPerCell;
  const double cx = (std::nearbyint(i * l) - f.view.window.x0) * f.view.drawScale;
  const double cy = (std::nearbyint(j * l) - f.view.window.y0) * f.view.drawScale;
  // As the canvas takes it: single precision, then pixels.
  auto toPixel = [](double units) {
    // Cell 100 stands for x = 200, about 1538 canvas units, which is 75.7 pixels and so pixel 75.
    return static_cast<int>(
        std::floor(static_cast<double>(static_cast<float>(units)) * kPixels / toolkit::kCanvasUnits));
  };
  const int px = toPixel(cx), py = toPixel(cy);
  return canvas.image().pixel(px, py);
}

// Members initialise in declaration order, and ctx is built from f and canvas, so it must stay
// below both.
struct TerritoryPixels : ::testing::Test {
  MapFixture f{0, 2300};
  raster::RasterCanvas canvas{kPixels};
  map::MapContext ctx{f.game, f.view, f.switches, f.territory, canvas, f.prompter, {}, {}, {}};

  TerritoryPixels() {
    f.game.colours.set(1, {200, 100, 50});
    model::InfluenceGrid& g = f.game.grid.emplace(f.game.geometry.gridCells);
    // The grid is created after ctx, which still sees it because it refers to f.game.
    g.set(100, 200, 1, 100);
    g.set(300, 200, 1, 50);
    g.set(500, 500, 1, 1);
  }
};

TEST_F(TerritoryPixels, HeldCellsDimmedByStrengthOnBlack) {
  map::drawBorders(ctx.layers(), f.territory);
  EXPECT_EQ(pixelOfCell(canvas, f, 100, 200), qRgb(200, 100, 50));
  // Half strength halves each channel of 200, 100, 50.
  EXPECT_EQ(pixelOfCell(canvas, f, 300, 200), qRgb(100, 50, 25));
  EXPECT_EQ(pixelOfCell(canvas, f, 500, 500), qRgb(2, 1, 0));  // 2, 1, 0.5 -> 0
  EXPECT_EQ(pixelOfCell(canvas, f, 200, 200), qRgb(0, 0, 0));
}

TEST_F(TerritoryPixels, KeptPictureShowsTheSamePixelsUntilSwitchedOff) {
  f.switches.on[map::kBorders] = true;
  map::redrawUniverse(ctx);
  // A deep copy, so that later drawing on the canvas cannot alter the reference.
  const QImage painted = canvas.image().copy();
  ASSERT_TRUE(f.territory.holdsPicture());

  map::redrawUniverse(ctx);
  EXPECT_EQ(canvas.image(), painted);

  f.switches.on[map::kBorders] = false;
  map::redrawUniverse(ctx);
  // The dots must vanish from the canvas even though the picture is still kept; the last step then
  // expects it back pixel for pixel.
  EXPECT_EQ(pixelOfCell(canvas, f, 100, 200), qRgb(0, 0, 0));

  f.switches.on[map::kBorders] = true;
  map::redrawUniverse(ctx);
  EXPECT_EQ(canvas.image(), painted);
}

}  // namespace
}  // namespace corvane
