#include "desktop/race_swatch.h"

#include <QPainter>

#include "map/overlay_values.h"
#include "model/numbers.h"
#include "toolkit/twips.h"

namespace corvane::desktop {

using model::Rgb;

namespace {

using toolkit::kTwipsPerPixel;

QColor dimmed(Rgb c, int n) {
  auto part = [n](int v) { return static_cast<int>(model::roundHalfEven(static_cast<double>(v) / n)) & 255; };
  return QColor(part(c.red), part(c.green), part(c.blue));
}

// Discs without outline, no antialiasing: the boxes show flat rings of colour.
void paintDiscs(QImage& image, Rgb colour, QPointF centre, int count, double radiusStep) {
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  for (int n = count; n >= 1; --n) {
    p.setBrush(dimmed(colour, n));
    p.drawEllipse(centre, radiusStep * n, radiusStep * n);
  }
}

}  // namespace

void paintSwatch(QImage& image, Rgb colour) {
  const toolkit::Colour c =
      map::territoryColour({colour.red, colour.green, colour.blue}, map::kFullTerritoryStrength);
  image.fill(QColor(c.red, c.green, c.blue));
}

void paintPreview(QImage& image, Rgb colour) {
  // Each ring is a fifteenth of the box's width wide (whatever the unit), so ten rings
  // reach two thirds of the width from the centre.
  const double step = image.width() / kTwipsPerPixel;
  paintDiscs(image, colour, QPointF(image.width() / 2.0, image.height() / 2.0), 10, step);
}

}  // namespace corvane::desktop
