#include "desktop/main_layout.h"

#include <QWidget>

namespace corvane::desktop {

// Eight rows between the race selector and the top of the details panel as first laid out.
double legendRowTop(int row) { return 450 + 360.0 * row; }

void place(QWidget* widget, const TwipsRect& r) {
  widget->setGeometry(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
}

namespace {

// The status row under the map: coordinates, planet name and progress, sized from the map.
void placeStatusRow(MainLayout& l, double top) {
  const double side = l.universe.width;
  l.xyCoord = {0, top, side / 5, kStatusHeight};
  l.thePlanet = {l.xyCoord.width + 50, top, side / 3.3, kStatusHeight};
  l.progressBar = {l.thePlanet.width + l.xyCoord.width + 100, top, side / 2.05, kStatusHeight};
}

// The legend hangs from the right edge of the window.
void placeLegend(MainLayout& l, double width) {
  l.raceLeft[0] = width - 4560;
  l.swatchLeft[0] = width - 2985;
  l.raceLeft[1] = width - 2325;
  l.swatchLeft[1] = width - 765;
}

}  // namespace

MainLayout designLayout() {
  MainLayout l;
  l.universe = {0, 540, 7380, 7380};
  l.detail = {7440, 3300, kDetailWidth, kDetailHeight};
  placeStatusRow(l, 8330);
  placeLegend(l, 12090);
  return l;
}

std::optional<MainLayout> layoutForSize(int height, int width) {
  if (!(height > 5000 && width > 3000)) return std::nullopt;
  double side = height < width - 3500 ? height - 1750 : width - 5250;
  // A narrow window (width 5250 or less next to a greater height) would give the map no
  // side at all; it keeps one pixel.
  if (side < kTwipsPerPixel) side = kTwipsPerPixel;
  MainLayout l;
  l.universe = {0, 560, side, side};
  // The details panel stands right of the map with its bottom edge level with the map's.
  l.detail = {side + 75, side + 560 - kDetailHeight, kDetailWidth, kDetailHeight};
  placeStatusRow(l, height - 1170);
  placeLegend(l, width);
  return l;
}

QRect normalWindowGeometry(const QRect& available) {
  const int marginX = available.width() / 10;
  const int marginY = available.height() / 10;
  return available.adjusted(marginX, marginY, -marginX, -marginY);
}

}  // namespace corvane::desktop
